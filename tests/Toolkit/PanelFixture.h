#pragma once

#include "Core/Support/LogCapture.h"
#include "Toolkit/Support/TestPanel.h"
#include "Toolkit/Toolkit.h"

#include <gmock/gmock.h>

namespace ViviruZI::Toolkit {

/// An empty panel of 800 by 600, and a list in which handlers note what they hear.
struct PanelFixture : testing::Test {
    // The toolkit logs what a handler throws, which would otherwise pass unseen.
    ~PanelFixture() override { EXPECT_THAT(Logged.Errors(), testing::IsEmpty()); }

    /// Shows the tags in a template of their own.
    Ref<> Show(const std::string& tags)
    {
        return Ui.Show(Template::Parse("<Layout>" + tags + "</Layout>")->Instantiate());
    }

    template <class T = Element>
    Ref<T> Get(std::string_view selector)
    {
        return Ui.Root()->Get<T>(selector);
    }

    auto Note(std::string what)
    {
        return [this, what] { Heard.push_back(what); };
    }

    std::vector<std::string> TakeHeard() { return std::exchange(Heard, {}); }

    Testing::LogCapture Logged;
    std::vector<std::string> Heard;
    Testing::TestLoop Loop;
    Testing::TestPanel Ui{Loop};
};

} // namespace ViviruZI::Toolkit
