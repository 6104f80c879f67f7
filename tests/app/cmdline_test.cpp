// The program's command line from the host's arguments: host files a file manager hands over become
// Windows paths of the image; switches stay.
#include "app/cmdline.h"
#include "tests/support/TestImage.h"

#include <gtest/gtest.h>

TEST(CommandLine, HostFilesBecomeWindowsPathsSwitchesStay) {
    TestImage image;
    image.WriteFile("C:\\KELVRA\\TYPESTOW\\My Group.FGP", "6.1");
    image.WriteFile("C:\\KELVRA\\TYPESTOW\\Caf\xE9.FGP", "6.1");
    const std::string group = image.Host("C:\\KELVRA\\TYPESTOW\\My Group.FGP");
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{}, ""},
        {{"/P"}, "/P"},
        {{group, "/T"}, "\"C:\\KELVRA\\TYPESTOW\\My Group.FGP\" /T"},
        {{image.Host("C:\\KELVRA\\TYPESTOW\\") + "/../TYPESTOW/Caf\xC3\xA9.FGP"},
         "C:\\KELVRA\\TYPESTOW\\Caf\xE9.FGP"},
        {{"C:\\KELVRA\\TYPESTOW\\My Group.FGP", "/Q"}, "\"C:\\KELVRA\\TYPESTOW\\My Group.FGP\" /Q"},
        {{"/no/such/file.FGP"}, "/no/such/file.FGP"},
        {{"/usr"}, "/usr"}, // no drive of this image holds it
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLineFromArguments(c.args), c.line) << c.line;
}
