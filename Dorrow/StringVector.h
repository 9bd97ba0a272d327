#pragma once

#include <string>
#include <vector>

#include "Dorrow/RuntimeObject.h"

namespace Dorrow {

// A list of texts handed to the app (an IStringVector); it keeps its own copy.
class StringVector final : public RuntimeObject<IStringVector>
{
  public:
    explicit StringVector(std::vector<std::string> items) : m_items(std::move(items)) {}

    uint32_t Size() const noexcept override { return static_cast<uint32_t>(m_items.size()); }
    HRESULT GetAt(uint32_t index, const char** value) const noexcept override
    {
        if (value == nullptr) {
            return E_POINTER;
        }
        *value = nullptr;
        if (index >= m_items.size()) {
            return E_BOUNDS;
        }
        *value = m_items[index].c_str();
        return S_OK;
    }
    const char* GetRuntimeClassName() const noexcept override { return "Dorrow.StringVector"; }

  private:
    std::vector<std::string> m_items;
};

} // namespace Dorrow
