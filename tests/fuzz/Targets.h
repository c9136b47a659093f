#pragma once

#include <stdexcept>
#include <string>

/// Each target hands arbitrary bytes to code that reads outside input. It catches only what that code promises to
/// throw, so anything else, like any sanitizer report, ends the run.
namespace ViviruZI::Fuzz {

void Scenario(const std::string& input);
void Answers(const std::string& input);
void Tokens(const std::string& input);
void Subtitles(const std::string& input);
void RichText(const std::string& input);
void Links(const std::string& input);
void Legacy(const std::string& input);
void SpeechModel(const std::string& input);

inline void Require(bool holds, const char* promise)
{
    if (!holds)
        throw std::logic_error(promise);
}

} // namespace ViviruZI::Fuzz
