// The fields of an os-release file, read as the shell reads its values.
#include "Platform/Plt_OSRelease.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
TEST(Plt_OSRelease, FieldsAreReadBareOrQuotedAndAMissingOneIsEmpty)
{
    const std::string path = Kt::HomeFolder() + "/os-release";
    {
        // The inner block closes the file, so its text is written out before the first read.
        std::ofstream file(path, std::ios::binary);
        file << "NAME=\"Tolva OS\"\n"
                "VERSION_ID=3.1\n"
                "PRETTY_NAME='Tolva OS 3.1'\n"
                "KESTRO_SERVICE_PACK=\"Service \\\"Pack\\\" 2\"\r\n"
                "# KESTRO_SERVICE=commented\n"
                "ID_LIKE=\n";
    }
    // KESTRO_SERVICE and VERSION are each the start of a longer field's name, so their empty
    // results show that whole names are compared. The service pack's value loses its outer quotes,
    // its backslashes and the carriage return after it.
    const struct
    {
        const char* mName;
        const char* mValue;
    } cases[] = {
        {"NAME", "Tolva OS"},
        {"VERSION_ID", "3.1"},
        {"PRETTY_NAME", "Tolva OS 3.1"},
        {"KESTRO_SERVICE_PACK", "Service \"Pack\" 2"},
        {"KESTRO_SERVICE", ""},
        {"ID_LIKE", ""},
        {"VERSION", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plt_ReadOSReleaseField(c.mName, path), c.mValue) << c.mName;
    // A file that cannot be opened reads like a missing field.
    EXPECT_EQ(Plt_ReadOSReleaseField("NAME", Kt::HomeFolder() + "/no-such-file"), "");
}
} // namespace
