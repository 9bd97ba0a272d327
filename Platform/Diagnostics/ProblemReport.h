#pragma once

// The problems found in one input, for a report and the log. A problem that
// recurs is kept once: the text of its first occurrence and how many more
// like it followed, so that an input repeating one mistake a hundred
// thousand times gives one line, not a hundred thousand.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class ProblemReport
{
  public:
    // Records a problem of a kind that the input can bring any number of times
    // ("feature not offered" for every unknown name); problems of one kind
    // are alike whatever their text.
    void Add(std::string_view kind, std::string text);
    // Records a problem that is alike only to the same text.
    void Add(std::string text);
    // Records every problem of another report, counts included.
    void Append(const ProblemReport& other);

    bool Empty() const { return m_entries.empty(); }

    // One line per kind, in the order of first occurrence: the first problem's
    // text, followed by " (and N more like it)" when N more of its kind came.
    std::vector<std::string> Lines() const;

  private:
    struct Entry
    {
        std::string Kind;
        std::string Text;
        std::size_t More = 0;
    };
    void Add(std::string_view kind, std::string text, std::size_t more);

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index; // kind -> entry
};

} // namespace Platform
