#pragma once

#include <string>
#include <vector>

namespace ViviruZI::Voice {

/// The words heard so far of the utterance under way.
struct SpeechHypothesis {
    std::string Text;
};

/// One reading of a finished utterance.
struct SpeechAlternative {
    std::string Text;
    float Confidence = 0;

    bool operator==(const SpeechAlternative&) const = default;
};

/// A finished utterance: its best reading, and with a phrase list every reading in the recogniser's order.
struct SpeechResult {
    std::string Text;
    float Confidence = 0;
    std::vector<SpeechAlternative> Alternatives;

    bool IsEmpty() const;
};

/// The recogniser's JSON as it comes; text that is not JSON reads as nothing heard.
SpeechResult ParseFinalResult(std::string_view json);
std::string ParsePartialResult(std::string_view json);

} // namespace ViviruZI::Voice
