// libFuzzer's entry points. NUVARO_FUZZ_TARGET names the target; scripts/fuzz runs them all.

#include "Core/Log.h"
#include "Targets.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

// libFuzzer's own mutation of bytes, which it supplies at link time for custom mutators to fall
// back on.
extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace {

using namespace ViviruZI;

// Set once by the initialiser, which libFuzzer calls before the first input.
void (*target)(const std::string&) = nullptr;

/// Most changes of single bytes only break a JSON text. This one keeps it whole and gives a member an awkward value.
bool ReplaceJsonValue(std::string& text, std::minstd_rand& random)
{
    static constexpr std::array Values{
        "null",  "true",   "0",  "-1",     "0.5", "1e-40", "2147483647", "-2147483648", "1e19",     "3e38",
        "1e308", "-1e308", "[]", "[null]", "{}",  "\"\"",  "\"NaN\"",    "\"../x\"",    "\"1e99\"", "\"\\u0000\""};
    // Adding 1 keeps the divisor above zero for an empty text. The search does not wrap round, so
    // a start behind the last member finds nothing.
    const size_t colon = text.find("\":", random() % (text.size() + 1));
    if (colon == std::string::npos)
        return false;
    // In {"a":5} the match is at 3, so the value runs from 5 up to the brace at 6 and only the 5
    // is replaced. A value that opens an array or object is left alone.
    const size_t start = colon + 2, end = text.find_first_of(",]}[{", start);
    if (end == std::string::npos || text[end] == '[' || text[end] == '{')
        return false;
    text.replace(start, end - start, Values[random() % Values.size()]);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::map<std::string, decltype(target)> targets{
        {"scenario", Fuzz::Scenario},   {"answers", Fuzz::Answers},          {"tokens", Fuzz::Tokens},
        {"subtitles", Fuzz::Subtitles}, {"rich-text", Fuzz::RichText},       {"links", Fuzz::Links},
        {"legacy", Fuzz::Legacy},       {"model-archive", Fuzz::SpeechModel}};
    const char* name = std::getenv("NUVARO_FUZZ_TARGET");
    // The null check has to come first, as the lookup makes a string of the name.
    if (!name || !targets.contains(name)) {
        fmt::print(stderr, "Set NUVARO_FUZZ_TARGET to the name of a folder in tests/fuzz/seeds.\n");
        std::exit(2);
    }
    target = targets.at(name);
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    // The size is passed along because an input may contain zero bytes.
    target(std::string(data, size));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    // Taking the randomness from the given seed alone makes a mutation repeatable.
    std::minstd_rand random(seed);
    std::string text(data, data + size);
    // A third of the calls go straight to changes of bytes, as do texts without a fitting member
    // and results that outgrow the buffer. The replacement worked on a copy, so the fallback still
    // gets the original data.
    if (random() % 3 == 0 || !ReplaceJsonValue(text, random) || text.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::ranges::copy(text, data);
    return text.size();
}
