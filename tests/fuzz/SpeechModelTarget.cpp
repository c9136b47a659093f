#include "Core/Files/Files.h"
#include "Core/Support/TempDirectory.h"
#include "Targets.h"
#include "Voice/Models/ModelArchive.h"

namespace ViviruZI::Fuzz {

/// The input is a downloaded speech-model archive: whatever it holds, nothing lands outside the model's folder.
void SpeechModel(const std::string& input)
{
    const Testing::TempDirectory root;
    const auto model = root / "VoiceModels/english_small";
    try {
        Voice::ModelArchive::ExtractBuffer(input, root / "VoiceModels", "english_small");
    } catch (const std::runtime_error&) {
    }
    for (const auto& file : Files::ListFilesRecursively(root.Path())) {
        const auto inside = file.lexically_relative(model);
        Require(!inside.empty() && *inside.begin() != "..", "an archive writes only inside the model's folder");
    }
}

} // namespace ViviruZI::Fuzz
