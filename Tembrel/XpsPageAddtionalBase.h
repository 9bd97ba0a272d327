#pragma once

// The decorators that draw onto a source page before it is composed: the
// header or footer line and the watermark. Both are made on the stack for one
// call and hold the document's object factory, which they borrow.

#include <memory>

#include "Platform/Xps/XpsError.h"
#include "Platform/Xps/XpsTypes.h"

namespace Platform::Xps {
class Factory;
class Resource;
class Visual;
template <class T> class Collection;
} // namespace Platform::Xps

namespace Tembrel {

template <class T> class XpsPageAddtionalBase
{
  public:
    virtual Platform::Xps::HResult SetFactory(const Platform::Xps::Factory* factory) = 0;
    virtual Platform::Xps::HResult Measure(const T& info) = 0;
    // Draws into a new canvas appended to `visuals`. `resource` is the font part
    // of a text decoration or the image resource of a picture.
    virtual Platform::Xps::HResult Draw(const T& info, Platform::Xps::Size pageSize,
                                        const std::shared_ptr<Platform::Xps::Resource>& resource,
                                        Platform::Xps::Collection<Platform::Xps::Visual>& visuals) = 0;

  protected:
    // Decorators live on the caller's stack and are never deleted through the base.
    ~XpsPageAddtionalBase() = default;
};

class XpsPageAddtionalBaseImplement
{
  public:
    Platform::Xps::HResult StoreFactory(const Platform::Xps::Factory* factory)
    {
        m_factory = factory;
        return factory ? 0 : Platform::Xps::Codes::E_POINTER_;
    }

  protected:
    const Platform::Xps::Factory* m_factory = nullptr; // borrowed
};

} // namespace Tembrel
