#include "UI/Utils/ReadingTime.h"

#include <algorithm>

namespace ViviruZI::UI {
namespace {

using namespace std::chrono_literals;

constexpr auto Least = 3000ms;
/// To see that a notice came and to look at it.
constexpr auto Noticing = 1000ms;
/// A slow reader's pace, about 200 words a minute: a notice is read by whoever looks up from something else.
constexpr auto PerWord = 300ms;

} // namespace

std::chrono::milliseconds ReadingTime(std::string_view text)
{
    int words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        words += !blank && !inWord;
        inWord = !blank;
    }
    return std::max(Least, Noticing + PerWord * words);
}

} // namespace ViviruZI::UI
