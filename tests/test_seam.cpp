// How the program reaches the outside through a seam: the object of the newest scope, else the program's
// default, else the seam's fallback.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/seam.h"
#include "platform/user_interaction.h"

namespace {

// The only state is the name, which each test reads back to tell which object the seam handed out.
class Greeter {
public:
    explicit Greeter(const char* greeterName) : name(greeterName) {}
    virtual ~Greeter() = default;
    const char* name;
};

}  // namespace

// This specialization gives the seam for Greeter its last resort, used when no scope is open and
// no default is set. The function-local static is built on first use and lives for the whole
// program, so the reference Get returns stays valid.
template <>
Greeter& platform::Seam<Greeter>::Fallback() {
    static Greeter fallback("fallback");
    return fallback;
}

namespace {

using GreeterSeam = platform::Seam<Greeter>;
using GreeterScope = GreeterSeam::Scope;

// Reads the name of whichever object the seam answers with at the moment of the call.
const char* Answering() { return GreeterSeam::Get().name; }

TEST(Seam, TheNewestScopeAnswersThenTheDefaultThenTheFallback) {
    Greeter program("program");
    Greeter outer("outer");
    Greeter inner("inner");
    EXPECT_STREQ(Answering(), "fallback");
    GreeterSeam::SetDefault(&program);
    EXPECT_STREQ(Answering(), "program");
    EXPECT_FALSE(GreeterSeam::Installed());
    {
        GreeterScope outerScope(outer);
        EXPECT_STREQ(Answering(), "outer");
        {
            GreeterScope innerScope(inner);
            EXPECT_STREQ(Answering(), "inner");
        }
        EXPECT_STREQ(Answering(), "outer");
        EXPECT_TRUE(GreeterSeam::Installed());
    }
    EXPECT_STREQ(Answering(), "program");
    EXPECT_FALSE(GreeterSeam::Installed());
    // Clearing the default here keeps this test's stack object from answering in later tests after
    // it has been destroyed.
    GreeterSeam::SetDefault(nullptr);
    EXPECT_STREQ(Answering(), "fallback");
}

TEST(Seam, AScopeThatEndsFirstLeavesTheLaterOnesInForce) {
    Greeter first("first");
    Greeter second("second");
    Greeter third("third");
    auto firstScope = std::make_unique<GreeterScope>(first);
    auto secondScope = std::make_unique<GreeterScope>(second);
    auto thirdScope = std::make_unique<GreeterScope>(third);

    // The middle scope ends while the one opened after it still lives; the newest remaining scope
    // must keep answering.
    secondScope.reset();
    EXPECT_STREQ(Answering(), "third");
    thirdScope.reset();
    EXPECT_STREQ(Answering(), "first") << "the scope that ended is skipped";
    firstScope.reset();
    EXPECT_STREQ(Answering(), "fallback");
    EXPECT_FALSE(GreeterSeam::Installed());
}

}  // namespace
