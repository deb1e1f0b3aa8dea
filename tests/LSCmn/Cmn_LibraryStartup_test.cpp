// The library's start-up: a real program shows that the library's objects are built at load in
// their fixed order, that loading installs no crash handler (the ordered initialisation does),
// and that at exit the program's own statics go first and the library's objects follow in the
// reverse order.
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(Cmn_LibraryStartup, ObjectsAreBuiltInOrderAtLoadAndReleasedInReverseAtExit)
{
    std::string output;
    ASSERT_EQ(Kt::RunProgram("kt_library_peer", {}, &output), 0) << output;
    EXPECT_EQ(output, "finder 1\n"
                      "built 1 2 3 4 5 6 7 8 9 10 12 13 14\n"
                      "crash-before 0\n"
                      "crash-after 1\n"
                      "program static released\n"
                      "released 14\nreleased 13\nreleased 12\nreleased 10\nreleased 9\n"
                      "released 8\nreleased 7\nreleased 6\nreleased 5\nreleased 4\nreleased 3\n"
                      "released 2\nreleased 1\n");
}
} // namespace
