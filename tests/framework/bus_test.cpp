/*
 * Tests the message bus behind Send, from the handler list through dispatch to the arguments a
 * handler reads. BusTest registers handlers on journal-writing listeners, sends, and compares the
 * journal with the expected call order, since the journal shows both who ran and when. MsgArgsTest
 * builds MsgValue and MsgPayload objects, reads them through MsgArgs, and checks the result
 * together with the captured log, because a refused read reports itself there and returns a
 * neutral value. The last test joins both halves by sending real payloads to registered handlers.
 * Tables that reuse a message type reset the singletons before each case so that handlers do not
 * carry over.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Singleton.h"
#include "framework/bus/Handler.h"
#include "framework/bus/MsgArgs.h"
#include "framework/bus/MsgPayload.h"
#include "framework/bus/Send.h"
#include "framework/bus/SendType.h"

using namespace framework;
using engine::LogLevel;

namespace {

// Writes "name.A" / "name.B" into a shared journal; a hook lets a test act from inside a handler.
class Listener {
public:
    Listener(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

    // The entry is written before the hook runs, so whatever a nested send journals comes after
    // this call's own ".A".
    void OnA(const MsgArgs&) {
        journal_.push_back(name_ + ".A");
        // Calling an empty std::function throws, so listeners without a hook skip it.
        if (duringA) duringA();
    }
    void OnB(const MsgArgs&) { journal_.push_back(name_ + ".B"); }
    void OnConst(const MsgArgs&) const { journal_.push_back(name_ + ".C"); }

    // Stays set across sends, so a hook that must act once has to carry its own flag.
    std::function<void()> duringA;

private:
    std::string name_;
    // A reference, not a copy: several listeners write to one vector, which is what makes their
    // relative order visible. The vector must outlive the listener.
    std::vector<std::string>& journal_;
};

// A listener whose handler method is declared by its base class.
class DerivedListener : public Listener {
public:
    using Listener::Listener;
};

constexpr SendType kPing = SendType::OnFloorUnlock;
// A second message type, used to show that kPing's handlers stay off other lists and to send from
// inside a kPing handler.
constexpr SendType kPong = SendType::WorldChange;

// Supplies three listeners on one journal and short builders for their handlers. Tests that expect
// a throw or want to inspect the journal themselves call Send directly instead of SendPing.
class BusTest : public engine::test::FreshEngineTest {
public:  // the case tables below act through a BusTest&
    // Builds a new Handler per call, so a later unregister through A or B works by equality with
    // the registered one, not by identity.
    Handler A(Listener& who) { return Handler(&who, &Listener::OnA); }
    Handler B(Listener& who) { return Handler(&who, &Listener::OnB); }

    // The calls made by one send, in order.
    std::vector<std::string> SendPing() {
        // Drops entries from earlier sends so the returned copy holds this send's calls, nested
        // ones included.
        journal.clear();
        Send::SendMsg(kPing);
        return journal;
    }

    // Declared before the listeners because they keep a reference to it: members are destroyed in
    // reverse order, so the journal outlives them.
    std::vector<std::string> journal;
    Listener a{"a", journal}, b{"b", journal}, c{"c", journal};
};

using Calls = std::vector<std::string>;

// ---- Registration -------------------------------------------------------------------------

TEST_F(BusTest, RegistrationAndUnregistrationFollowHandlerEquality) {
    // Replays a list of add and remove steps on a fresh bus, then checks the calls of one send.
    // For a, b added, a removed and a added again, the list goes [a], [a, b], [b], [b, a], hence
    // "b.A", "a.A".
    struct Step {
        bool add;
        char who;     // 'a', 'b' or 'c'
        char method;  // 'A' or 'B'
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"handlers run in the order of registration", {{true, 'b', 'A'}, {true, 'a', 'A'}, {true, 'c', 'A'}},
         {"b.A", "a.A", "c.A"}},
        {"the same target and method twice is one entry", {{true, 'a', 'A'}, {true, 'a', 'A'}}, {"a.A"}},
        {"registered twice, unregistered once: none left", {{true, 'a', 'A'}, {true, 'a', 'A'}, {false, 'a', 'A'}}, {}},
        {"two methods of one object are two entries", {{true, 'a', 'A'}, {true, 'a', 'B'}}, {"a.A", "a.B"}},
        {"one method of two objects is two entries", {{true, 'a', 'A'}, {true, 'b', 'A'}}, {"a.A", "b.A"}},
        {"unregister and register again moves to the end",
         {{true, 'a', 'A'}, {true, 'b', 'A'}, {false, 'a', 'A'}, {true, 'a', 'A'}},
         {"b.A", "a.A"}},
        {"unregistering what was never registered changes nothing",
         {{true, 'a', 'A'}, {false, 'b', 'A'}, {false, 'a', 'B'}},
         {"a.A"}},
        {"unregister removes only the equal handler",
         {{true, 'a', 'A'}, {true, 'a', 'B'}, {true, 'b', 'B'}, {false, 'a', 'B'}},
         {"a.A", "b.B"}},
        {"an emptied list sends nothing", {{true, 'a', 'A'}, {true, 'b', 'A'}, {false, 'a', 'A'}, {false, 'b', 'A'}},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The cases share kPing, so without the reset the three handlers of the first case would
        // also run in the second.
        engine::SingletonRegistry::ResetAll();
        auto sink = engine::Log::Instance().Capture();
        for (const Step& step : test.steps) {
            Listener& who = step.who == 'a' ? a : (step.who == 'b' ? b : c);
            // Every step builds a fresh handler, as a window does in InitMsg and ClearMsg.
            const Handler handler = step.method == 'A' ? A(who) : B(who);
            if (step.add) {
                Send::RegisterMsg(kPing, handler);
            } else {
                Send::UnregisterMsg(kPing, handler);
            }
        }
        EXPECT_EQ(SendPing(), test.calls);
        // No hook is set here and a handler writes one entry per call, so the number of expected
        // calls is also the expected list length.
        EXPECT_EQ(Send::Instance().HandlerCount(kPing), test.calls.size());
        EXPECT_EQ(Send::Instance().HandlerCount(kPong), 0u);
        // Registering a duplicate and removing an absent handler are both silent, not logged as
        // errors.
        EXPECT_TRUE(sink->Entries().empty());
    }
}

TEST_F(BusTest, HandlerEqualityIsTargetAndMethod) {
    DerivedListener d{"d", journal};
    EXPECT_EQ(A(a), A(a));
    EXPECT_FALSE(A(a) == B(a));
    EXPECT_FALSE(A(a) == A(b));
    // Taking the same object through a const or a non-const pointer must give equal handlers for a
    // const method.
    EXPECT_EQ(Handler(&a, &Listener::OnConst), Handler(static_cast<const Listener*>(&a), &Listener::OnConst));
    // The method of a base class, named through the derived object or through its base.
    EXPECT_EQ(Handler(&d, &Listener::OnA), Handler(static_cast<Listener*>(&d), &Listener::OnA));
    EXPECT_EQ(Handler(&d, &Listener::OnA).Target(), &d);

    Send::RegisterMsg(kPing, Handler(&d, &Listener::OnA));
    Send::RegisterMsg(kPing, Handler(&a, &Listener::OnConst));
    EXPECT_EQ(SendPing(), (Calls{"d.A", "a.C"}));
    // Registered through the derived pointer, removed through the base pointer: the unregister has
    // to find it by the same equality checked above.
    Send::UnregisterMsg(kPing, Handler(static_cast<Listener*>(&d), &Listener::OnA));
    EXPECT_EQ(SendPing(), (Calls{"a.C"}));
}

TEST_F(BusTest, RegistrationsThatCannotWorkAreRefusedWithAnError) {
    auto sink = engine::Log::Instance().Capture();
    Listener* nobody = nullptr;
    Send::RegisterMsg(kPing, Handler(nobody, &Listener::OnA));
    EXPECT_EQ(Send::Instance().HandlerCount(kPing), 0u);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "without a target"));

    // 0 and 117 lie just outside the catalogue's range of 1 to 116, and -3 covers negative
    // numbers.
    for (const int32_t number : {0, 117, -3}) {
        SCOPED_TRACE(number);
        sink->Clear();
        const auto type = static_cast<SendType>(number);
        Send::RegisterMsg(type, A(a));
        EXPECT_EQ(Send::Instance().HandlerCount(type), 0u);
        EXPECT_TRUE(sink->Contains(LogLevel::Error, "not a known message type"));
        // Removes the registration error, so the next check can be met by the send alone.
        sink->Clear();
        Send::SendMsg(type, 1);
        EXPECT_TRUE(sink->Contains(LogLevel::Error, "(" + std::to_string(number) + ") is not a known message type"));
        Send::UnregisterMsg(type, A(a));  // silent: nothing could have been registered
        // The one entry left is the send's; a second would mean that the unregister had logged
        // too.
        EXPECT_EQ(sink->Count("not a known message type"), 1u);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, UnregisteringOrSendingWithoutListenersLeavesNoTrace) {
    auto sink = engine::Log::Instance().Capture();
    Send::UnregisterMsg(kPing, A(a));
    Send::UnregisterAllOf(&a);
    Send::SendMsg(kPing, 3, 4.0f);
    // Nothing could be registered or heard, so the bus was never needed.
    EXPECT_FALSE(Send::Exists());
    // Brings the bus into being with a kPong handler, so the following send covers the other quiet
    // path: a bus that exists but has no listener for kPing.
    Send::RegisterMsg(kPong, A(a));
    EXPECT_EQ(SendPing(), Calls{});
    EXPECT_TRUE(sink->Entries().empty());
}

// ---- Dispatch -----------------------------------------------------------------------------

TEST_F(BusTest, ChangesMadeByHandlersApplyFromTheNextSend) {
    struct Case {
        const char* what;
        std::function<void(BusTest&)> duringA;  // run once, inside a's first call
        Calls first;
        Calls second;
    };
    const std::vector<Case> cases = {
        {"a handler that unregisters itself runs once",
         [](BusTest& t) { Send::UnregisterMsg(kPing, t.A(t.a)); },
         {"a.A", "b.A"},
         {"b.A"}},
        {"a handler removed by an earlier one still runs this time",
         [](BusTest& t) { Send::UnregisterMsg(kPing, t.A(t.b)); },
         {"a.A", "b.A"},
         {"a.A"}},
        {"a handler added during the send first runs on the next",
         [](BusTest& t) { Send::RegisterMsg(kPing, t.A(t.c)); },
         {"a.A", "b.A"},
         {"a.A", "b.A", "c.A"}},
        {"a handler re-registering itself moves behind the others",
         [](BusTest& t) {
             Send::UnregisterMsg(kPing, t.A(t.a));
             Send::RegisterMsg(kPing, t.A(t.a));
         },
         {"a.A", "b.A"},
         {"b.A", "a.A"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        engine::SingletonRegistry::ResetAll();
        bool done = false;
        // The hook remains on a for both sends, so the flag limits the change to the first and
        // leaves the second to show its effect. It captures the loop's locals by reference and is
        // replaced before the next case sends.
        a.duringA = [&] {
            if (done) return;
            done = true;
            test.duringA(*this);
        };
        Send::RegisterMsg(kPing, A(a));
        Send::RegisterMsg(kPing, A(b));
        EXPECT_EQ(SendPing(), test.first);
        EXPECT_EQ(SendPing(), test.second);
    }
}

// UnregisterAllOf differs from UnregisterMsg in that it also reaches into a running send: a target
// about to be destroyed must not be called from a snapshot taken earlier. Here a runs, strikes b,
// and b's two pending calls are skipped while c still runs.
TEST_F(BusTest, DestroyedTargetsAreStruckEvenFromTheSendInProgress) {
    Send::RegisterMsg(kPing, A(a));
    Send::RegisterMsg(kPing, A(b));
    Send::RegisterMsg(kPing, B(b));
    Send::RegisterMsg(kPing, A(c));
    Send::RegisterMsg(kPong, B(b));
    a.duringA = [&] { Send::UnregisterAllOf(&b); };  // b is destroyed by a's reaction
    EXPECT_EQ(SendPing(), (Calls{"a.A", "c.A"}));
    // Four handlers were registered for kPing and two of them belonged to b.
    EXPECT_EQ(Send::Instance().HandlerCount(kPing), 2u);
    // One call clears the target from all message types, not just the one being sent.
    EXPECT_EQ(Send::Instance().HandlerCount(kPong), 0u);
    EXPECT_TRUE(Send::Instance().IsRegistered(kPing, A(c)));
}

// The outer snapshot is [a, b]. During a's call the list becomes [a, c], so the inner kPing gives
// a.A, c.A, then kPong gives c.B, and the outer send finishes with b.A, although b is no longer
// registered.
TEST_F(BusTest, SendsNestAndEachDepthKeepsItsOwnSnapshot) {
    std::vector<size_t> depths;
    bool nested = false;
    a.duringA = [&] {
        // Recorded before the early return so that a's second call, inside the inner send, adds
        // its depth of 2.
        depths.push_back(Send::Instance().Depth());
        if (nested) return;
        // Set before the inner send, which calls this hook again; set afterwards, the recursion
        // would not end.
        nested = true;
        // The same message again from inside its own dispatch, over a list that differs from
        // the outer send's: b left (still due in the outer send), c joined (not due there).
        Send::UnregisterMsg(kPing, A(b));
        Send::RegisterMsg(kPing, A(c));
        Send::SendMsg(kPing);
        Send::SendMsg(kPong);
    };
    Send::RegisterMsg(kPing, A(a));
    Send::RegisterMsg(kPing, A(b));
    Send::RegisterMsg(kPong, B(c));
    EXPECT_EQ(SendPing(), (Calls{"a.A", "a.A", "c.A", "c.B", "b.A"}));
    EXPECT_EQ(depths, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(Send::Instance().Depth(), 0u);
}

// The exception leaves the kPong send, passes through a's handler and leaves the kPing send as
// well. The depth must return to 0 and the lists must stay usable for the next send.
TEST_F(BusTest, AThrowingHandlerStopsTheSendAndLeavesTheBusSound) {
    bool throwing = true;
    struct Thrower {
        // A pointer to the test's flag, so the same registered handler can throw first and behave
        // later.
        bool* throwing;
        void OnPong(const MsgArgs&) {
            if (*throwing) throw std::runtime_error("handler failed");
        }
    } thrower{&throwing};
    a.duringA = [] { Send::SendMsg(kPong); };  // the throw happens one level down
    Send::RegisterMsg(kPing, A(a));
    Send::RegisterMsg(kPing, A(b));
    Send::RegisterMsg(kPong, Handler(&thrower, &Thrower::OnPong));
    Send::RegisterMsg(kPong, B(c));

    journal.clear();
    // Sent directly, since SendPing would not reach its return when the send throws.
    EXPECT_THROW(Send::SendMsg(kPing), std::runtime_error);
    // Neither c.B, behind the thrower, nor b.A, behind a in the outer send, may run.
    EXPECT_EQ(journal, Calls{"a.A"});
    EXPECT_EQ(Send::Instance().Depth(), 0u);

    throwing = false;
    EXPECT_EQ(SendPing(), (Calls{"a.A", "c.B", "b.A"}));
    EXPECT_EQ(Send::Instance().HandlerCount(kPing), 2u);
}

// ---- Catalogue ----------------------------------------------------------------------------

TEST(SendTypeTest, NamesAndNumbersOfTheCatalogue) {
    // Names are compared letter by letter, unusual spellings included, so renaming an enumerator
    // or correcting its text in one place fails here.
    const std::vector<std::pair<SendType, std::string_view>> spotChecks = {
        {SendType::TimeUpdate, "TimeUpdate"},
        {SendType::SignChane, "SignChane"},
        {SendType::GoldChange, "GoldChange"},
        {SendType::OnFloorUnlock, "OnFloorUnlock"},
        {SendType::EntirtyDoScale, "EntirtyDoScale"},
        {SendType::RewadPlusCountChange, "RewadPlusCountChange"},
        {SendType::CameraShake, "CameraShake"},
        {SendType::CameraOffestChange, "CameraOffestChange"},
        {SendType::CheckAllDestory, "CheckAllDestory"},
        {SendType::AddItemGrop, "AddItemGrop"},
        {SendType::SummonMeteorite, "SummonMeteorite"},
        {SendType::CameraRotatoLock, "CameraRotatoLock"},
    };
    for (const auto& [type, name] : spotChecks) EXPECT_EQ(SendTypeName(type), name);
    // Pins numbers from the start, middle and end of the catalogue: inserting or removing an entry
    // without fixed values shifts those behind it and is caught.
    const std::vector<std::pair<SendType, int32_t>> numbers = {
        {SendType::TimeUpdate, 1},      {SendType::OnFloorUnlock, 29}, {SendType::ChangeSkyBox, 44},
        {SendType::RefreshRewardPlusTime, 51}, {SendType::CameraShake, 74}, {SendType::FlyText, 108},
        {SendType::CameraRotatoLock, 116},
    };
    for (const auto& [type, number] : numbers) EXPECT_EQ(static_cast<int32_t>(type), number) << SendTypeName(type);

    // Holds views, not copies, so the text SendTypeName returns has to outlive the loop.
    std::set<std::string_view> names;
    // Walks the whole range, so a gap shows up as "Unknown" and a copied name as a failed insert.
    for (int32_t number = kFirstSendType; number <= kLastSendType; ++number) {
        const std::string_view name = SendTypeName(static_cast<SendType>(number));
        EXPECT_NE(name, "Unknown") << number;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
    }
    for (const int32_t outside : {0, -1, 117, 100000}) EXPECT_EQ(SendTypeName(static_cast<SendType>(outside)), "Unknown");
}

// ---- Payload ------------------------------------------------------------------------------

enum class Currency { Gold = 0, Diamond = 1 };
// A 64-bit enum with a negative value and one of 2^50, which would be lost if enums were stored in
// 32 bits.
enum class Tint : int64_t { Deep = -5, Far = int64_t{1} << 50 };

struct Floor {
    int id = 0;
};
// Adds nothing to Floor but a distinct type, to show that a derived object is not read as its
// base.
struct BigFloor : Floor {};

class MsgArgsTest : public engine::test::FreshEngineTest {
protected:
    // The base set-up comes first, then the capture, so the sink observes what the test body logs.
    void SetUp() override {
        FreshEngineTest::SetUp();
        sink = engine::Log::Instance().Capture();
    }
    std::shared_ptr<engine::MemoryLogSink> sink;
};

enum class Read { Int, Long, Float, Double, Bool };

// Returns double so one table can cover five accessors. The Long values that are read
// successfully, such as 2^40, convert to double without rounding.
double ReadAs(const MsgArgs& args, Read read) {
    switch (read) {
        case Read::Int: return args.Int(0);
        case Read::Long: return static_cast<double>(args.Long(0));
        case Read::Float: return args.Float(0);
        case Read::Double: return args.Double(0);
        case Read::Bool: return args.Bool(0) ? 1.0 : 0.0;
    }
    return -1;
}

// The text matches the tail of the bus's error message, so the same string serves as trace label
// and as expected log content.
const char* KindName(Read read) {
    switch (read) {
        case Read::Int: return "expected Int";
        case Read::Long: return "expected Long";
        case Read::Float: return "expected Float";
        case Read::Double: return "expected Double";
        case Read::Bool: return "expected Bool";
    }
    return "";
}

// A refused read must both return 0 (false for Bool) and log an error, while a good one must log
// nothing.
TEST_F(MsgArgsTest, NumbersReadAsTheirKindOrAnExactlyWiderOne) {
    struct Case {
        MsgValue stored;
        Read read;
        double expected;
        bool error;
    };
    constexpr int64_t kBig = int64_t{1} << 40;
    // Int reads as Float or Double, and Long as Double, if the value survives exactly. Float holds
    // 2^24 = 16777216 but not 16777217; Double holds 2^53 but not 2^53 + 1. Other refusals go by
    // kind: 2^40 as Float, 0.25 as Float and 2.0 as Int would all be exact, yet fail. Bool, enum
    // and text do not mix with numbers.
    const std::vector<Case> cases = {
        {MsgValue::Of(7), Read::Int, 7, false},
        {MsgValue::Of(-7), Read::Long, -7, false},
        {MsgValue::Of(7), Read::Float, 7, false},
        {MsgValue::Of(std::numeric_limits<int>::min()), Read::Double, std::numeric_limits<int>::min(), false},
        {MsgValue::Of(16777216), Read::Float, 16777216, false},
        {MsgValue::Of(16777217), Read::Float, 0, true},  // would round to 16777216
        {MsgValue::Of(kBig), Read::Long, static_cast<double>(kBig), false},
        {MsgValue::Of(kBig), Read::Double, static_cast<double>(kBig), false},
        {MsgValue::Of(kBig), Read::Int, 0, true},
        {MsgValue::Of(kBig), Read::Float, 0, true},
        {MsgValue::Of((int64_t{1} << 53) + 1), Read::Double, 0, true},
        {MsgValue::Of(std::numeric_limits<int64_t>::max()), Read::Double, 0, true},
        {MsgValue::Of(uint32_t{4000000000u}), Read::Long, 4000000000.0, false},
        {MsgValue::Of(int16_t{-300}), Read::Int, -300, false},
        {MsgValue::Of(1.5f), Read::Float, 1.5, false},
        {MsgValue::Of(1.5f), Read::Double, 1.5, false},
        {MsgValue::Of(1.5f), Read::Int, 0, true},
        {MsgValue::Of(1.5f), Read::Long, 0, true},
        {MsgValue::Of(0.25), Read::Double, 0.25, false},
        {MsgValue::Of(0.25), Read::Float, 0, true},
        {MsgValue::Of(2.0), Read::Int, 0, true},
        {MsgValue::Of(true), Read::Bool, 1, false},
        {MsgValue::Of(true), Read::Int, 0, true},
        {MsgValue::Of(1), Read::Bool, 0, true},
        {MsgValue::Of(Currency::Diamond), Read::Int, 0, true},
        {MsgValue::Of("7"), Read::Int, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.Describe() + " read, " + KindName(test.read));
        sink->Clear();
        // A view over one stored value, built without a payload, so the message type serves here
        // just to name the message in the error text.
        const MsgArgs args(SendType::ShowGain, &test.stored, 1);
        EXPECT_EQ(ReadAs(args, test.read), test.expected);
        if (test.error) {
            EXPECT_TRUE(sink->Contains(LogLevel::Error, "Message ShowGain: argument 0 holds"));
            EXPECT_TRUE(sink->Contains(LogLevel::Error, KindName(test.read)));
        } else {
            EXPECT_TRUE(sink->Entries().empty());
        }
    }
}

TEST_F(MsgArgsTest, MissingPositionsAnswerNeutralValues) {
    const MsgPayload payload(SendType::SummonMeteorite, 3, 2);
    const MsgArgs args = payload.View();
    EXPECT_EQ(args.Count(), 2u);
    // Two values were given, so position 2 is the first one past the end.
    EXPECT_EQ(args.Float(2), 0.0f);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Message SummonMeteorite: argument 2 is missing (2 given), expected Float"));
    // At answers a missing position with null, so a caller of At has to check before using the
    // result.
    EXPECT_EQ(args.At(2), nullptr);

    const MsgArgs& empty = MsgArgs::Empty();
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Text(0), "");
    EXPECT_FALSE(empty.Bool(1));
    EXPECT_EQ(empty.Vector3(0), engine::Vec3());
    EXPECT_EQ(empty.Object<Floor>(0), nullptr);
    // The neutral value of an enum is the one numbered 0, here Gold.
    EXPECT_EQ(empty.Enum<Currency>(0), Currency::Gold);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 0 is missing (0 given), expected Enum<"));
}

TEST_F(MsgArgsTest, TextsFromEverySourceReadAsViews) {
    const char* pointer = "pointer";
    const char* null = nullptr;
    // The array is longer than its text; reading must stop at the first zero and give 5
    // characters, not 16.
    const char buffer[16] = "short";
    const std::string owned = "owned";
    // The explicit length keeps the embedded zero; built from the bare literal, the string would
    // end after "a".
    const std::string withZero("a\0b", 3);
    struct Case {
        MsgValue stored;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {MsgValue::Of(pointer), "pointer"},   {MsgValue::Of(null), ""},
        {MsgValue::Of("literal"), "literal"}, {MsgValue::Of(buffer), "short"},
        {MsgValue::Of(owned), "owned"},       {MsgValue::Of(std::string_view("view")), "view"},
        {MsgValue::Of(withZero), std::string_view("a\0b", 3)},
    };
    for (const Case& test : cases) {
        const MsgArgs args(SendType::RefreshRewardPlusTime, &test.stored, 1);
        EXPECT_EQ(args.Text(0), test.expected);
    }
    const MsgValue number = MsgValue::Of(5);
    EXPECT_EQ(MsgArgs(SendType::RefreshRewardPlusTime, &number, 1).Text(0), "");
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 0 holds Int, expected Text"));
}

// Vec2 and Vec3 do not convert into each other: a mismatched read gives a default vector and an
// error.
TEST_F(MsgArgsTest, VectorsKeepTheirKind) {
    const MsgPayload payload(SendType::CtrlDrag, engine::Vec2(0.5f, -1), engine::Vec3(1, 2, 3));
    const MsgArgs args = payload.View();
    EXPECT_EQ(args.Vector2(0), engine::Vec2(0.5f, -1));
    EXPECT_EQ(args.Vector3(1), engine::Vec3(1, 2, 3));
    // Checked before the wrong reads below, which fill the log on purpose.
    EXPECT_TRUE(sink->Entries().empty());
    EXPECT_EQ(args.Vector3(0), engine::Vec3());
    EXPECT_EQ(args.Vector2(1), engine::Vec2());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 0 holds Vector2, expected Vector3"));
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 1 holds Vector3, expected Vector2"));
}

TEST_F(MsgArgsTest, ObjectsReadOnlyAsTheirExactType) {
    Floor floor;
    BigFloor big;
    const Floor* constFloor = &floor;
    Floor* nullFloor = nullptr;
    // Positions 0 to 5 hold a Floor, a BigFloor, a const Floor, a null Floor pointer, a bare
    // nullptr and an int.
    const MsgPayload payload(SendType::TornadoAddItem, &floor, &big, constFloor, nullFloor, nullptr, 4);
    const MsgArgs args = payload.View();

    EXPECT_EQ(args.Object<Floor>(0), &floor);
    // Const may be added when reading; the error table below shows that it may not be dropped.
    EXPECT_EQ(args.Object<const Floor>(0), &floor);
    EXPECT_EQ(args.Object<BigFloor>(1), &big);
    EXPECT_EQ(args.Object<const Floor>(2), &floor);
    EXPECT_EQ(args.Object<Floor>(3), nullptr);
    // A bare nullptr carries no object type, so it reads as null without an error.
    EXPECT_EQ(args.Object<BigFloor>(4), nullptr);
    EXPECT_TRUE(sink->Entries().empty());

    struct Bad {
        // Returning const void* lets one table hold reads of different object types.
        std::function<const void*()> read;
        const char* error;
    };
    // BigFloor as Floor is refused although C++ itself would convert the pointer. The expected
    // texts contain the full type names, so moving these structs to another namespace changes
    // them.
    const std::vector<Bad> bad = {
        {[&] { return args.Object<Floor>(1); }, "argument 1 holds Object<(anonymous namespace)::BigFloor>, expected Object<(anonymous namespace)::Floor>"},
        {[&] { return args.Object<BigFloor>(0); }, "argument 0 holds Object<(anonymous namespace)::Floor>, expected Object<(anonymous namespace)::BigFloor>"},
        {[&] { return args.Object<Floor>(2); }, "argument 2 holds Object<const (anonymous namespace)::Floor>, expected Object<(anonymous namespace)::Floor>"},
        {[&] { return args.Object<Floor>(5); }, "argument 5 holds Int, expected Object<(anonymous namespace)::Floor>"},
        {[&] { return args.Object<Floor>(6); }, "argument 6 is missing (6 given)"},
    };
    for (const Bad& test : bad) {
        SCOPED_TRACE(test.error);
        sink->Clear();
        EXPECT_EQ(test.read(), nullptr);
        EXPECT_TRUE(sink->Contains(LogLevel::Error, test.error));
    }
}

// Enums match by type, not by number: the plain 1 in position 3 equals Diamond's number but is
// still refused as a Currency.
TEST_F(MsgArgsTest, EnumsReadOnlyAsTheirOwnType) {
    const MsgPayload payload(SendType::ShowFlyCoin, Currency::Diamond, Tint::Far, Tint::Deep, 1);
    const MsgArgs args = payload.View();
    EXPECT_EQ(args.Enum<Currency>(0), Currency::Diamond);
    EXPECT_EQ(args.Enum<Tint>(1), Tint::Far);
    EXPECT_EQ(args.Enum<Tint>(2), Tint::Deep);
    EXPECT_TRUE(sink->Entries().empty());

    EXPECT_EQ(args.Enum<Currency>(1), Currency::Gold);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 1 holds Enum<(anonymous namespace)::Tint>, expected Enum<(anonymous namespace)::Currency>"));
    EXPECT_EQ(args.Enum<Currency>(3), Currency::Gold);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "argument 3 holds Int, expected Enum<"));
}

// ---- Payload through the bus --------------------------------------------------------------

class CoinCounter {
public:
    void OnShowFlyCoin(const MsgArgs& args) {
        currency = args.Enum<Currency>(0);
        from = args.Vector3(1);
        count = args.Int(2);
    }
    // Copies the text, because the view may point into a temporary that ends with the send.
    void OnRefreshTime(const MsgArgs& args) { text = std::string(args.Text(0)); }
    void OnGoldChange(const MsgArgs& args) {
        // Two senders: one with the new balance, one with nothing.
        gold = args.Count() > 0 ? args.Double(0) : -1;
    }
    // Reads without checking Count, to bring about the missing-argument error from inside a
    // dispatch.
    void OnBadRead(const MsgArgs& args) { count = args.Int(0); }

    Currency currency = Currency::Gold;
    engine::Vec3 from;
    int count = 0;
    std::string text;
    double gold = 0;
};

// Each handler stores what it read, so the checks after a send see exactly what arrived through
// the bus.
TEST_F(MsgArgsTest, HandlersReadWhatTheSenderPassed) {
    CoinCounter counter;
    Send::RegisterMsg(SendType::ShowFlyCoin, Handler(&counter, &CoinCounter::OnShowFlyCoin));
    Send::RegisterMsg(SendType::RefreshRewardPlusTime, Handler(&counter, &CoinCounter::OnRefreshTime));
    Send::RegisterMsg(SendType::GoldChange, Handler(&counter, &CoinCounter::OnGoldChange));
    Send::RegisterMsg(SendType::TaskValueChange, Handler(&counter, &CoinCounter::OnBadRead));

    Send::SendMsg(SendType::ShowFlyCoin, Currency::Diamond, engine::Vec3(1, 2, 3), 12);
    EXPECT_EQ(counter.currency, Currency::Diamond);
    EXPECT_EQ(counter.from, engine::Vec3(1, 2, 3));
    EXPECT_EQ(counter.count, 12);

    // A temporary text lives as long as the send.
    Send::SendMsg(SendType::RefreshRewardPlusTime, std::string("0") + "3:59:59");
    EXPECT_EQ(counter.text, "03:59:59");

    Send::SendMsg(SendType::GoldChange, 1234.5);
    EXPECT_EQ(counter.gold, 1234.5);
    Send::SendMsg(SendType::GoldChange);
    EXPECT_EQ(counter.gold, -1);
    // Covers the GoldChange without arguments too: leaving out an argument is no error until a
    // handler tries to read it.
    EXPECT_TRUE(sink->Entries().empty());

    // A non-zero start value, so the 0 checked below must come from the failed read and not from a
    // handler that did not run.
    counter.count = 9;
    Send::SendMsg(SendType::TaskValueChange);
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Message TaskValueChange: argument 0 is missing (0 given), expected Int"));
}

}  // namespace
