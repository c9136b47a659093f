#include "AiConversation/AnamSession.h"
#include "AiConversation/Support/SlowVoiceRecorder.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using testing::IsEmpty;

// The trainee leaves while the microphone opens: the room had its frames meanwhile, the call goes no further, and the
// recorder that opened after all is closed again.
TEST(AnamSessionStartTests, ASessionLeftWhileItsMicrophoneOpensGoesNoFurtherAndClosesIt)
{
    Testing::LogCapture logs;
    Testing::TestRuntime runtime;
    auto recorder = std::make_shared<Testing::SlowVoiceRecorder>();
    runtime.Runtime().GetDevice().Android().VoiceRecorder = recorder;
    auto& session = Engine::Node::Create("Call").Add<AnamSession>();
    // Nothing listens there: a session that went on would fail to start its engine session.
    session.ApiBase = "http://127.0.0.1:9/v1";
    session.ConfigureSession("token", 60, "");
    std::vector<std::string> failures;
    const auto failing = session.Failed.Subscribe([&](const std::string& reason) { failures.push_back(reason); });
    session.Begin();

    const auto frame = [&] {
        runtime.Loop().Time().Advance(Testing::TestRuntime::Frame);
        runtime.Runtime().Step();
    };
    const long before = Engine::Time::FrameCount();
    while (!recorder->IsOpening())
        frame();
    for (int more = 0; more < 3; ++more)
        frame();
    EXPECT_GE(Engine::Time::FrameCount() - before, 3);
    EXPECT_FALSE(recorder->OpenedOnTheMainThread());

    session.Leave();
    recorder->LetGo();
    runtime.Advance(1s);
    EXPECT_FALSE(session.IsRunning());
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_EQ(recorder->Releases, 1);
    EXPECT_FALSE(recorder->Recording);
    EXPECT_FALSE(logs.Contains("the microphone took"));
    EXPECT_FALSE(logs.Contains("engine in"));
    EXPECT_THAT(logs.Errors(), IsEmpty());
}

} // namespace
} // namespace ViviruZI::AiConversation
