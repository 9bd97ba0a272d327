#include "Platform/Diagnostics/ProblemReport.h"

namespace Platform {

void ProblemReport::Add(std::string_view kind, std::string text)
{
    Add(kind, std::move(text), 0);
}

void ProblemReport::Add(std::string text)
{
    const std::string kind = text;
    Add(kind, std::move(text), 0);
}

void ProblemReport::Add(std::string_view kind, std::string text, std::size_t more)
{
    const auto [found, added] = m_index.try_emplace(std::string(kind), m_entries.size());
    if (!added) {
        m_entries[found->second].More += 1 + more;
        return;
    }
    m_entries.push_back(Entry{std::string(kind), std::move(text), more});
}

void ProblemReport::Append(const ProblemReport& other)
{
    for (const Entry& entry : other.m_entries) {
        Add(entry.Kind, entry.Text, entry.More);
    }
}

std::vector<std::string> ProblemReport::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        if (entry.More == 0) {
            lines.push_back(entry.Text);
        } else {
            lines.push_back(entry.Text + " (and " + std::to_string(entry.More) + " more like it)");
        }
    }
    return lines;
}

} // namespace Platform
