#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

TEST(MicrophoneTests, TheRateIsFortyEightKilohertzWhereTheDeviceAllowsItElseSixteen)
{
    struct Case {
        int Minimum;
        int Maximum;
        int Rate;
    };
    for (auto [minimum, maximum, rate] : {Case{0, 0, 48000}, Case{8000, 44100, 16000}, Case{22050, 44100, 44100},
                                          Case{0, 8000, 8000}, Case{96000, 0, 48000}, Case{44100, 96000, 48000}}) {
        SCOPED_TRACE(std::to_string(minimum) + ".." + std::to_string(maximum));
        EXPECT_EQ(AnamMicrophone::SupportedRate(minimum, maximum), rate);
    }
}

TEST(MicrophoneTests, TheSpeakerMeterGivesTheLevelOfEachBlockAndKeepsItsPeak)
{
    AnamSpeakerMeter meter(nullptr);
    std::vector<float> loud(512, -0.4f);
    meter.Measure(loud);
    EXPECT_FLOAT_EQ(meter.Level(), 0.4f);
    std::vector<float> soft(512, 0.1f);
    meter.Measure(soft);
    meter.Measure({});
    EXPECT_FLOAT_EQ(meter.Level(), 0.1f);
    EXPECT_FLOAT_EQ(meter.Peak(), 0.4f);
    meter.ResetPeak();
    EXPECT_EQ(meter.Peak(), 0);
}

} // namespace
} // namespace ViviruZI::AiConversation
