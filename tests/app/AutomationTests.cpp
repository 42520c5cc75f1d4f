// AutomationTests.cpp -- command answers and the state dump of a real session on the game's data.
#include <cmath>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"
#include "app/Automation.h"
#include "engine/platform/Haptics.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Searches depth first, a node before its children and the children in order, and returns the
// first match, so of several nodes with one name the earliest in that order wins. Gives nullptr
// when the subtree has no such name.
Engine::Node* FindByName(Engine::Node& node, const std::string& name) {
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Engine::Node* found = FindByName(*node.Child(i), name)) return found;
    return nullptr;
}

// Builds a new session on a fresh folder for each test. A derived fixture changes the level by
// overriding LevelId, which works because SetUp runs after construction; called from the
// constructor, the base version would answer.
class AutomationTest : public ::testing::Test {
protected:
    // A failed assertion in here makes GoogleTest skip the test body, so no test runs with
    // `session` and `automation` still null.
    void SetUp() override {
        App::Options options = Testing::ShippedDataOptions(Testing::FreshTestFolder("grapnel-automation"), 3, LevelId());
        options.Automation = true;
        // Group 1 has the menu whose view is called "Main", the name the click commands below use;
        // group 2 has a differently named one.
        options.AbOverrides = {{"ui_v0", 1}};
        game = std::make_unique<Testing::AutomatedSession>(options);
        ASSERT_TRUE(game->Ready());
        session = &game->Session();
        automation = &game->Automation();
    }
    void TearDown() override { game.reset(); }
    nlohmann::json Send(const std::string& line) { return game->Send(line); }
    // The last level of the third street scene, which has no level file yet.
    virtual int LevelId() const { return 40; }

    // Owns the session. The two raw pointers below lead into it and must not be used once it is
    // reset.
    std::unique_ptr<Testing::AutomatedSession> game;
    App::Session* session = nullptr;
    App::Automation* automation = nullptr;
};

TEST_F(AutomationTest, StepsIntoThePlaySceneOfTheLevelAndReportsItsState) {
    // Asked before any frame has run, so the session is still in its first scene and nothing has
    // been saved.
    auto state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], "Boot");
    EXPECT_EQ(state["user_data"], nullptr) << "no save before the first play scene";

    EXPECT_EQ(Send(R"({"cmd":"step","frames":2})")["ok"], true);
    state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["frame"], 2);
    EXPECT_EQ(state["scene"], "NewLevels_3");
    EXPECT_EQ(state["level_id"], 40);
    // The index counts from zero: level 40 has index 39, the number that also appears in its file
    // name below.
    EXPECT_EQ(state["level_index"], 39);
    ASSERT_TRUE(state["user_data"].is_string());
    EXPECT_EQ(nlohmann::json::parse(state["user_data"].get<std::string>())["Money"], 0);
    EXPECT_EQ(state["screen_size"], nlohmann::json::array({540, 960}));
    EXPECT_TRUE(state["log"].is_array());
    const auto& log = state["log"];
    // The text is searched for within each line, so whatever else a log line carries does not
    // matter.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& line) {
        return line.get<std::string>().find("User Data Saved!") != std::string::npos;
    }));
    // Level 40 has no level file yet: the level manager says so, and nothing else breaks.
    EXPECT_NE(state["level_error"].get<std::string>().find("levels/Level_39.json"), std::string::npos);
    // The path names the panel itself, so the node can be found whether or not it is showing;
    // ActiveSelf then tells the two apart.
    Engine::Node* banner = session->World().ActiveScene().Find("Canvas/LevelError/Panel");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf()) << "the player is told, not left in an empty street";

    EXPECT_EQ(Send(R"({"cmd":"wait","seconds":1})")["ok"], true);
    // One second of waiting is 60 frames, added to the 2 already stepped.
    EXPECT_EQ(Send(R"({"cmd":"state"})")["frame"], 62);
}

TEST_F(AutomationTest, StateKeysChooseTheMembersAndLeaveUnaskedPulsesForLater) {
    Send(R"({"cmd":"step","frames":2})");
    // Played before a state that does not ask for haptics, so that the later request can show the
    // pulse is still there.
    Engine::Haptics::Play(Engine::HapticPulse::Heavy);
    const auto some = Send(R"({"cmd":"state","keys":["hooks","level_id"]})");
    EXPECT_EQ(some["ok"], true);
    EXPECT_TRUE(some.contains("hooks") && some.contains("level_id"));
    // These five come with any choice of keys; the members listed after them come only when asked
    // for.
    for (const char* always : {"time", "frame", "screen_size", "scene", "level_index"})
        EXPECT_TRUE(some.contains(always)) << always;
    for (const char* absent : {"log", "obstacles", "views", "user_data", "haptics", "analytics"})
        EXPECT_FALSE(some.contains(absent)) << absent;
    EXPECT_EQ(Send(R"({"cmd":"state","keys":["haptics"]})")["haptics"], nlohmann::json::array({"heavy"}))
        << "a state that did not ask for the pulses must not have consumed them";
    // The first has a string where a list belongs, the second a list with an element that is no
    // string. Both are refused as a whole, even though "hooks" is a valid key.
    for (const char* bad : {R"({"cmd":"state","keys":"hooks"})", R"({"cmd":"state","keys":["hooks",3]})"}) {
        const auto answer = Send(bad);
        EXPECT_EQ(answer["ok"], false) << bad;
        EXPECT_NE(answer["error"].get<std::string>().find("keys"), std::string::npos);
    }
}

TEST_F(AutomationTest, PublisherCommandsTakeEffect) {
    // SetUp put this test in group 1, so reading 2 back shows that the command replaced the
    // earlier choice.
    EXPECT_EQ(Send(R"({"cmd":"ab","test":"ui_v0","group":2})")["ok"], true);
    EXPECT_EQ(Send(R"({"cmd":"state"})")["ab"]["ui_v0"], 2);
    EXPECT_EQ(Send(R"({"cmd":"ads","available":false})")["ok"], true);
    EXPECT_EQ(Send(R"({"cmd":"state"})")["ads"]["available"], false);
    // Checked before the command as well, so that the flag seen afterwards must come from it. Quit
    // raises the flag and is still answered like other commands.
    EXPECT_FALSE(automation->QuitRequested());
    EXPECT_EQ(Send(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(automation->QuitRequested());
}

TEST_F(AutomationTest, MalformedCommandsAreAnsweredWithAReasonAndTheGameGoesOn) {
    // Each line is paired with a part of the answer that tells its reason from the others. The two
    // bad frame counts differ: -1 is a whole number and fails on its range, while 2.5 fails as if
    // no usable count had been given.
    const std::pair<const char*, const char*> cases[] = {
        {"{not json", "not valid JSON"},
        {"[1,2]", "a command is a JSON object"},
        {R"({"frames":3})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command 'fly'"},
        {R"({"cmd":"step"})", "step needs \"frames\""},
        {R"({"cmd":"step","frames":-1})", "must be between"},
        {R"({"cmd":"step","frames":2.5})", "step needs \"frames\""},
        {R"({"cmd":"wait","seconds":"x"})", "wait needs \"seconds\""},
        {R"({"cmd":"ab","test":"ui_v0"})", "ab needs"},
        {R"({"cmd":"ads"})", "ads needs"},
        {R"({"cmd":"ads","reward":"yes"})", "must be true or false"},
    };
    for (const auto& [line, reason] : cases) {
        auto answer = Send(line);
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_NE(answer["error"].get<std::string>().find(reason), std::string::npos) << answer["error"];
    }
    // After all the refusals the same session must still answer an ordinary command.
    EXPECT_EQ(Send(R"({"cmd":"state"})")["ok"], true);
}

// A point off the screen is refused before it reaches the game: a tap there threw a hook at nothing that
// never came back.
TEST_F(AutomationTest, PointerCommandsOffTheScreenAreRefused) {
    ASSERT_EQ(Send(R"({"cmd":"step","frames":2})")["ok"], true);
    // The edges belong to the screen: 0,0 and 540,960 are accepted, while 541, 961 and -0.5 are
    // refused. A swipe is checked at both ends, so one bad start or one bad end is enough to
    // refuse it.
    const std::pair<const char*, bool> cases[] = {
        {R"({"cmd":"tap","x":270,"y":3e11})", false},
        {R"({"cmd":"tap","x":-1,"y":480})", false},
        {R"({"cmd":"tap","x":541,"y":480})", false},
        {R"({"cmd":"press","x":270,"y":961})", false},
        {R"({"cmd":"move","x":1e30,"y":480})", false},
        {R"({"cmd":"release","x":270,"y":-0.5})", false},
        {R"({"cmd":"swipe","x0":150,"y0":400,"x1":450,"y1":1e9,"seconds":0.1})", false},
        {R"({"cmd":"swipe","x0":-5,"y0":400,"x1":450,"y1":380,"seconds":0.1})", false},
        {R"({"cmd":"tap","x":0,"y":0})", true},
        {R"({"cmd":"tap","x":540,"y":960})", true},
        {R"({"cmd":"swipe","x0":150,"y0":400,"x1":450,"y1":380,"seconds":0.1})", true},
    };
    for (const auto& [line, accepted] : cases) {
        const auto answer = Send(line);
        EXPECT_EQ(answer["ok"], accepted) << line << " -> " << answer.dump();
        // Reading a missing key of a const json value with [] is undefined behaviour, so the
        // member is tested for before its text is read.
        if (!accepted && answer.contains("error")) {
            EXPECT_NE(answer["error"].get<std::string>().find("540x960 screen"), std::string::npos) << answer;
        }
    }
}

TEST_F(AutomationTest, HostileLinesAreAnsweredWithAnErrorAndTheGameGoesOn) {
    // The brackets stand where the keys belong, yet the answer must speak of nesting: the depth
    // has to be caught before the value of "keys" is looked at.
    const std::string deep = R"({"cmd":"state","keys":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    auto answer = Send(deep);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("nesting deeper than"), std::string::npos) << answer;

    // Over the limit, a line is skipped unread, whether it ends or not, and the next line is answered.
    const std::string huge = R"({"cmd":"step","frames":1,"pad":")" + std::string(App::Automation::MaxLineBytes, 'x') + "\"}";
    // The first input ends the long line and follows it with a good command; the second stops
    // without a newline. Each must give one error, and the first must go on to a second answer.
    for (const std::string& input : {huge + "\n{\"cmd\":\"state\"}\n", huge}) {
        std::istringstream in(input);
        std::ostringstream out;
        // Run is expected to return 0 when its input ends, even though no quit was sent.
        EXPECT_EQ(automation->Run(in, out), 0);
        // Each answer takes one line, so getline separates them.
        std::istringstream answers(out.str());
        std::string first, second;
        ASSERT_TRUE(std::getline(answers, first));
        EXPECT_EQ(nlohmann::json::parse(first)["ok"], false);
        // The limit is written out here while the input is built from MaxLineBytes, so a changed
        // limit needs a new text in this check.
        EXPECT_NE(first.find("at most 1048576 bytes"), std::string::npos) << first;
        if (input != huge) {
            ASSERT_TRUE(std::getline(answers, second));
            EXPECT_EQ(nlohmann::json::parse(second)["ok"], true);
        }
    }
    EXPECT_EQ(Send(R"({"cmd":"state"})")["ok"], true);
}

TEST_F(AutomationTest, EveryCommandOfTheTableIsReachedByItsName) {
    // The commands are sent without their arguments, so many may be refused for what they lack.
    // That is fine: only "unknown command" would mean that a name in the table does not lead to
    // its handler.
    for (const App::AutomationCommand& command : App::Automation::Commands()) {
        const std::string line = nlohmann::json{{"cmd", command.Name}}.dump();
        const auto answer = Send(line);
        if (answer["ok"] == false) {
            EXPECT_EQ(answer["error"].get<std::string>().find("unknown command"), std::string::npos) << line;
        }
    }
    // Quit needs no arguments, so it took effect during the loop, which shows that its handler
    // really ran.
    EXPECT_TRUE(automation->QuitRequested());
}

TEST_F(AutomationTest, AScreenshotIsTakenByTheRunModeThatDrawsFrames) {
    // The js delimiter is needed because the text itself contains a closing parenthesis followed
    // by a quote, which would end a plain raw string early.
    const std::string wantsWindow = R"js({"ok":false,"error":"screenshot needs a window run (start without --headless)"})js";
    // Handle returns the answer as text, so these comparisons also fix the order of the members
    // and the spacing.
    EXPECT_EQ(automation->Handle(R"({"cmd":"screenshot","path":"a.png"})"), wantsWindow);
    EXPECT_EQ(automation->Handle(R"({"cmd":"screenshot"})"), wantsWindow) << "headless, the path does not matter";

    std::vector<std::string> taken;
    bool canWrite = true;
    // Stands in for the window run. It captures by reference, so changing canWrite between cases
    // changes its result without setting it again. The path is noted before the outcome is
    // decided, so a failed write is recorded too.
    automation->SetScreenshotTaker([&](const std::string& path, std::string& error) {
        taken.push_back(path);
        if (!canWrite) error = "could not write the PNG file " + path;
        return canWrite;
    });
    // The first two cases reach the taker, once with success and once with its own error text
    // passed on as the answer. The other three have a path that is missing, empty or not a string,
    // and are turned down earlier even though writing would succeed.
    const struct {
        const char* Line;
        bool Writable;
        const char* Answer;
    } cases[] = {
        {R"({"cmd":"screenshot","path":"out/a.png"})", true, R"({"ok":true})"},
        {R"({"cmd":"screenshot","path":"b.png"})", false, R"({"ok":false,"error":"could not write the PNG file b.png"})"},
        {R"({"cmd":"screenshot"})", true, R"js({"ok":false,"error":"screenshot needs \"path\" (a file name for the PNG)"})js"},
        {R"({"cmd":"screenshot","path":""})", true, R"js({"ok":false,"error":"screenshot needs \"path\" (a file name for the PNG)"})js"},
        {R"({"cmd":"screenshot","path":7})", true, R"js({"ok":false,"error":"screenshot needs \"path\" (a file name for the PNG)"})js"},
    };
    for (const auto& c : cases) {
        canWrite = c.Writable;
        EXPECT_EQ(automation->Handle(c.Line), c.Answer) << c.Line;
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"out/a.png", "b.png"})) << "a bad path never reaches the taker";
}

class AutomationOnFirstLevel : public AutomationTest {
protected:
    int LevelId() const override { return 1; }
};

TEST_F(AutomationOnFirstLevel, ATapOnTheMenuStartsTheFirstWave) {
    // 90 frames are 1.5 s, enough for the menu to finish opening; its controls do not act while it
    // pops in.
    EXPECT_EQ(Send(R"({"cmd":"step","frames":90})")["ok"], true);
    auto state = Send(R"({"cmd":"state"})");
    ASSERT_FALSE(state["waves"].empty());
    EXPECT_EQ(state["waves"][0]["started"], false) << "the level waits for the player";
    // Any view in the list may be the open menu, so the loop does not rely on its position.
    bool menuOpen = false;
    for (const auto& view : state["views"]) menuOpen |= view["type"] == "Main" && view["open"] == true;
    EXPECT_TRUE(menuOpen);
    EXPECT_FALSE(state["obstacles"].empty());

    auto click = Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
    ASSERT_EQ(click["ok"], true) << click;
    // Half of the 540 wide screen.
    EXPECT_FLOAT_EQ(click["x"].get<float>(), 270) << "the centre of the full-screen tap area";
    EXPECT_EQ(Send(R"({"cmd":"wait","seconds":1})")["ok"], true);
    state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["waves"][0]["started"], true);
    // The last event is the newest one, so starting the level must be the latest thing reported.
    // Its level is a string, not a number.
    EXPECT_EQ(state["analytics"].back()["event"], "level_started");
    EXPECT_EQ(state["analytics"].back()["level"], "1001");

    // Level 1 has its file, so the panel that level 40 shows stays hidden.
    EXPECT_FALSE(session->World().ActiveScene().Find("Canvas/LevelError/Panel")->ActiveSelf());
    // The first click names a view that is open but an element it does not have; the second fails
    // on the view. Neither may be answered as a success.
    EXPECT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_noSuchButton"})")["ok"], false);
    EXPECT_EQ(Send(R"({"cmd":"click","view":"Shop","element":"_x"})")["ok"], false);
}

TEST_F(AutomationOnFirstLevel, TheStateDocumentIsWhatTheStateLineSays) {
    Send(R"({"cmd":"step","frames":90})");
    Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
    Send(R"({"cmd":"wait","seconds":1.5})");
    // Haptics is left out on purpose: a state that asks for the pulses consumes them, so the
    // second of the two reads would differ from the first.
    const std::vector<std::string> keys = {"user_data", "waves",  "obstacles", "views", "popup", "hooks",
                                           "player",    "chests", "market",    "boss",  "hash"};
    const nlohmann::json line = Send(nlohmann::json{{"cmd", "state"}, {"keys", keys}}.dump());
    // Taken straight after the line with no frame in between, so both describe the same moment.
    // One went through text and back, the other did not, and a number that lost digits on the way
    // would make them differ.
    const nlohmann::json document = nlohmann::json(automation->StateAnswer(keys));
    // Keeps the comparison from passing on a state with little in it.
    ASSERT_FALSE(line["obstacles"].empty());
    EXPECT_EQ(document, line) << "the same members and values, numbers to the last bit";
}

TEST_F(AutomationOnFirstLevel, TheAimPointIsAPartOfTheObstacleThatATapReaches) {
    Send(R"({"cmd":"step","frames":90})");
    Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})");
    Send(R"({"cmd":"wait","seconds":1})");
    auto state = Send(R"({"cmd":"state","keys":["obstacles"]})");
    ASSERT_FALSE(state["obstacles"].empty());
    // Copied, because `state` is replaced several times before the name is compared with what the
    // hook holds.
    const std::string name = state["obstacles"][0]["name"];

    // A waist-high wall halfway between the camera and the rifleman hides his middle, not his head.
    Engine::Scene& scene = session->World().ActiveScene();
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    Engine::Node* target = nullptr;
    // A scene can have several roots, so each is searched until one of them contains the obstacle.
    for (size_t i = 0; i < scene.RootCount() && !target; ++i)
        if (Engine::Node* root = scene.Root(i)) target = FindByName(*root, name);
    ASSERT_NE(target, nullptr);
    const auto* body = target->GetComponent<Engine::Collider>();
    ASSERT_NE(body, nullptr);
    const Engine::Vector3 eye = camera->GetNode().Position();
    // The collider's centre is relative to its node; the transform turns it into a world position
    // that can be combined with the camera's.
    const Engine::Vector3 centre = target->TransformPoint(body->Center());
    Engine::Node* wall = scene.CreateNode("Wall");
    // Halfway to the target a box hides about twice its own size there, so a height of 0.3 covers
    // roughly 0.6 around his middle and leaves the head in view.
    wall->SetPosition((eye + centre) * 0.5f);
    wall->AddComponent<Engine::BoxCollider>()->SetSize({3, 0.3f, 0.2f});
    // Lets a frame pass with the wall in the scene before the aim point is asked for again.
    Send(R"({"cmd":"step","frames":1})");

    state = Send(R"({"cmd":"state","keys":["obstacles"]})");
    // A reference into `state`, used for the tap below before the next answer replaces that
    // document.
    const auto& aim = state["obstacles"][0]["aim"];
    ASSERT_TRUE(aim.is_array()) << state;
    Send(nlohmann::json{{"cmd", "tap"}, {"x", aim[0]}, {"y", aim[1]}}.dump());
    Send(R"({"cmd":"wait","seconds":1})");
    state = Send(R"({"cmd":"state","keys":["hooks"]})");
    bool held = false;
    // Any hook may be the one that caught him, so all are looked at. The name must match, since
    // hooking the wall or another obstacle would not prove the point.
    for (const auto& hook : state["hooks"]) held |= hook["holding"] == name;
    EXPECT_TRUE(held) << "a tap at the aim point hooks him over the wall: " << state["hooks"];
}

}  // namespace

namespace {

class AutomationOnBarrelLevel : public AutomationTest {
protected:
    int LevelId() const override { return 13; }
};

TEST_F(AutomationOnBarrelLevel, PropsReportTheirKindAndATapSetsABarrelOff) {
    Send(R"({"cmd":"step","frames":60})");
    ASSERT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":1})");
    auto state = Send(R"({"cmd":"state"})");
    // Points into `state` and is not used after the later state replaces it.
    const nlohmann::json* barrel = nullptr;
    for (const auto& obstacle : state["obstacles"])
        if (obstacle["name"] == "Barrel_0_1") barrel = &obstacle;
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ((*barrel)["type"], "Barrel");
    EXPECT_EQ((*barrel)["family"], "prop");
    // Arrays compare in order, so a role that moves within the list fails this check as well.
    EXPECT_EQ((*barrel)["roles"], nlohmann::json::array({"prop", "auto_pull", "explosive"}));

    // Taps by name, so the test needs no screen position for the barrel.
    ASSERT_EQ(Send(R"({"cmd":"tap_object","name":"Barrel_0_1"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":0.5})");
    state = Send(R"({"cmd":"state"})");
    int alive = 0;
    // Counts every listed obstacle, the barrels included, so zero means that nothing on the level
    // was left standing.
    for (const auto& obstacle : state["obstacles"]) alive += obstacle["alive"].get<bool>() ? 1 : 0;
    EXPECT_EQ(alive, 0) << "both barrels went off and the blasts took the three riflemen";
    const auto& sounds = state["sounds"];
    // Only one barrel was tapped, so the second explosion shows that the first one set it off.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explosion"), 2);
    const auto& haptics = state["haptics"];
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), "heavy"), haptics.end());
}

}  // namespace

namespace {

class AutomationOnCrateLevel : public AutomationTest {
protected:
    int LevelId() const override { return 14; }
};

TEST_F(AutomationOnCrateLevel, ACrateFlungAtTheRiflemanBesideItBreaksWithASoundAndKillsHim) {
    Send(R"({"cmd":"step","frames":60})");
    ASSERT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":1})");
    // The tap only hooks the crate. Unlike the barrel it does not act at once, and the check on
    // the hook makes sure it is held before the swipe.
    ASSERT_EQ(Send(R"({"cmd":"tap_object","name":"WoodenBox_0_2"})")["ok"], true);
    Send(R"({"cmd":"wait","seconds":0.5})");
    auto state = Send(R"({"cmd":"state"})");
    ASSERT_EQ(state["hooks"][0]["holding"], "WoodenBox_0_2") << "a crate hangs on the rope until the swipe";
    // Moves 270 to the right at a constant height in 0.15 s, which sends the crate towards the
    // rifleman on that side and away from the one on the left.
    Send(R"({"cmd":"swipe","x0":135,"y0":430,"x1":405,"y1":430,"seconds":0.15})");
    Send(R"({"cmd":"step","frames":10})");
    // Asked for 10 frames after the swipe, ahead of the longer wait, so the sound has to come with
    // the strike and not some time later.
    const auto sounds = Send(R"({"cmd":"state","keys":["sounds"]})")["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "wood_break"), sounds.end()) << "it breaks as it strikes";
    Send(R"({"cmd":"wait","seconds":1})");
    state = Send(R"({"cmd":"state"})");
    // Reading a name that was never stored gives false, so an obstacle that has left the list
    // counts as dead. The last check needs a true value and therefore an entry that is still
    // there.
    std::map<std::string, bool> alive;
    for (const auto& obstacle : state["obstacles"]) alive[obstacle["name"]] = obstacle["alive"];
    EXPECT_FALSE(alive["WoodenBox_0_2"]);
    EXPECT_FALSE(alive["Rifleman_0_3"]) << "the rifleman on its right";
    EXPECT_TRUE(alive["Rifleman_0_1"]) << "the one on its left stays";
}

}  // namespace

namespace {

class AutomationOnScaffoldLevel : public AutomationTest {
protected:
    int LevelId() const override { return 15; }
};

// Every scaffold has a "PostFrontLeft": through its placed node the beam of each scaffold is told apart.
TEST_F(AutomationOnScaffoldLevel, TapObjectReachesABeamThroughItsPlacedScaffold) {
    Send(R"({"cmd":"step","frames":2})");
    // The bare name first: its tap only starts the level, so nothing has moved for the next two.
    const auto bare = Send(R"({"cmd":"tap_object","name":"PostFrontLeft"})");
    // The part before the slash names the placed scaffold and the part after it the beam inside,
    // which makes a name shared by all scaffolds unique.
    const auto first = Send(R"({"cmd":"tap_object","name":"WoodenScaffold_0_1/PostFrontLeft"})");
    const auto second = Send(R"({"cmd":"tap_object","name":"WoodenScaffold_2_1/PostFrontLeft"})");
    ASSERT_EQ(first["ok"], true) << first.dump();
    ASSERT_EQ(second["ok"], true) << second.dump();
    ASSERT_EQ(bare["ok"], true) << bare.dump();
    // The taps must land more than 5 apart across the screen to count as different beams, while
    // the bare name has to come within 1 of the first scaffold's beam.
    EXPECT_GT(std::abs(first["x"].get<double>() - second["x"].get<double>()), 5) << "two scaffolds, two beams";
    EXPECT_NEAR(bare["x"].get<double>(), first["x"].get<double>(), 1) << "a bare name still takes the first";
    // A beam that the named scaffold does not have is refused, with no falling back to a beam
    // elsewhere.
    EXPECT_EQ(Send(R"({"cmd":"tap_object","name":"WoodenScaffold_0_1/NoSuchBeam"})")["ok"], false);
}

}  // namespace

namespace {

class AutomationOnHazardLevel : public AutomationTest {
protected:
    int LevelId() const override { return 32; }
};

TEST_F(AutomationOnHazardLevel, AStoneBallIsReportedAsItWaitsRollsThroughTheRowAndRests) {
    Send(R"({"cmd":"step","frames":60})");
    auto state = Send(R"({"cmd":"state","keys":["hazards"]})");
    // Asserted before the indexing below, which relies on there being an entry 0.
    ASSERT_EQ(state["hazards"].size(), 1u) << state;
    EXPECT_EQ(state["hazards"][0]["name"], "StoneBall_0_1");
    EXPECT_EQ(state["hazards"][0]["phase"], "waiting") << "until the level starts";
    ASSERT_EQ(Send(R"({"cmd":"click","view":"Main","element":"_tapToStartButton"})")["ok"], true);
    // Half a second after the start click the ball must already be moving, so its waiting ends
    // with the level's start and not after a long delay.
    Send(R"({"cmd":"wait","seconds":0.5})");
    state = Send(R"({"cmd":"state","keys":["hazards"]})");
    EXPECT_EQ(state["hazards"][0]["phase"], "rolling");
    EXPECT_TRUE(state["hazards"][0]["screen"].is_array());
    // Long enough for the ball to finish its run, so that the count below is taken after its last
    // victim.
    Send(R"({"cmd":"wait","seconds":5})");
    state = Send(R"({"cmd":"state","keys":["hazards","obstacles"]})");
    EXPECT_EQ(state["hazards"][0]["phase"], "resting");
    int dead = 0;
    // Counts the dead instead of the living, so the check also fails if the ball takes the third
    // rifleman.
    for (const auto& obstacle : state["obstacles"]) dead += obstacle["alive"].get<bool>() ? 0 : 1;
    EXPECT_EQ(dead, 2) << "the two riflemen on its track, not the third beyond its end";
}

class AutomationOnPlatformLevel : public AutomationTest {
protected:
    int LevelId() const override { return 31; }
};

TEST_F(AutomationOnPlatformLevel, AnElevatorReportsItsPhaseAndItsRidersAreFoughtLikeAnyRifleman) {
    // The start button is not clicked in this test: the elevator goes through its phases while the
    // menu is still open.
    Send(R"({"cmd":"step","frames":20})");
    // Gives two different words for a missing phase: "none" when the obstacle is listed without
    // one, and "missing" when no obstacle has the name. A rider that was never placed therefore
    // cannot pass as one without a phase.
    auto phaseOf = [](const nlohmann::json& state, const std::string& name) {
        for (const auto& obstacle : state["obstacles"])
            if (obstacle["name"] == name) return obstacle.value("phase", std::string("none"));
        return std::string("missing");
    };
    auto state = Send(R"({"cmd":"state","keys":["obstacles"]})");
    EXPECT_EQ(phaseOf(state, "Elevator_0_1"), "descending") << "the first wave is readied under the menu";
    // After 2.5 s more the descent has to be over and the next phase reached.
    Send(R"({"cmd":"wait","seconds":2.5})");
    state = Send(R"({"cmd":"state","keys":["obstacles"]})");
    EXPECT_EQ(phaseOf(state, "Elevator_0_1"), "bobbing");
    EXPECT_EQ(phaseOf(state, "Elevator_0_1_Rifleman_1"), "none") << "a rifleman has no phase of his own";
    for (const auto& obstacle : state["obstacles"]) {
        // The full name is compared, because the riders' names begin with the elevator's:
        // Elevator_0_1_Rifleman_1 is a rifleman with roles of his own.
        if (obstacle["name"] != "Elevator_0_1") continue;
        EXPECT_EQ(obstacle["roles"], nlohmann::json::array({"prop", "auto_pull"})) << "it drops nothing";
    }
}

}  // namespace
