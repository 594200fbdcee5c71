#include "dialogs/ConfirmDialogs.h"

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/SceneQuery.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace DialogsTest {
namespace {

using Platform::Vec2;
using Sounds_t = std::vector<std::string>;
const Sounds_t kTap = {"playEffect sound/se/se_tap_start.wav"};

class ConfirmDialogs : public DialogTest {};

// Both button pairs: the pictures of the dialog type, the answers of the two buttons, the
// question kept on screen until its owner hides it, and a fresh start the next time.
TEST_F(ConfirmDialogs, ButtonsRecordTheAnswerUntilTheOwnerHidesTheQuestion) {
    struct Case {
        PirotanShogi::PiroYesNoDialog::DialogType type;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {PirotanShogi::PiroYesNoDialog::DoOrNot, "images/game/dialog/suru1.png",
         "images/game/dialog/sinai1.png"},
        {PirotanShogi::PiroYesNoDialog::YesOrNo, "images/game/dialog/yes_button.png",
         "images/game/dialog/no_button.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        GiveupDialog question;
        question.Initialize(m_scene, "kakunin_touryo.png", true, c.type);
        Platform::Headless::advance(1.2f); // the pop-in is over
        Sounds();
        EXPECT_EQ(ShownCount("game_kakunin_ui.png"), 1u);
        EXPECT_TRUE(Near(CentreOf("kakunin_touryo.png"), Vec2(320.0f, 580.0f)));
        // Side by side, 20 apart, centred 80 below the middle.
        const Vec2 yes = CentreOf(c.yes);
        const Vec2 no = CentreOf(c.no);
        EXPECT_FLOAT_EQ(yes.y, 400.0f);
        EXPECT_FLOAT_EQ(no.y, 400.0f);
        EXPECT_FLOAT_EQ((yes.x + no.x) / 2.0f, 320.0f);
        EXPECT_LT(yes.x, no.x);

        EXPECT_EQ(question.answer, 0);
        Press(c.no);
        EXPECT_EQ(question.answer, 2);
        EXPECT_EQ(Sounds(), kTap);
        Press(c.yes); // still shown and active: a second press overwrites
        EXPECT_EQ(question.answer, 1);

        question.Finalize();
        Platform::Headless::step(0.0f);
        EXPECT_EQ(question.answer, 0);
        EXPECT_EQ(ShownCount("game_kakunin_ui.png"), 0u);
        EXPECT_EQ(ShownButton(c.yes), nullptr);

        question.Initialize(m_scene, "kakunin_touryo.png", true, c.type);
        EXPECT_EQ(question.answer, 0);
        EXPECT_EQ(ShownCount("game_kakunin_ui.png"), 1u);
    }
}

TEST_F(ConfirmDialogs, WithoutCaptionOrMenuOnlyTheWindowShows) {
    RetractDialog question;
    question.Initialize(m_scene, "", true, PirotanShogi::PiroYesNoDialog::DoOrNot);
    Platform::Headless::step(0.0f);
    Platform::Node* root = question.GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ShownCount("game_kakunin_ui.png"), 1u);
    EXPECT_EQ(root->getChildrenCount(), 2u); // the window and the buttons
    question.Finalize();

    question.Initialize(m_scene, "kakunin_matta_.png", false,
                        PirotanShogi::PiroYesNoDialog::DoOrNot);
    Platform::Headless::step(0.0f);
    EXPECT_EQ(ShownCount("kakunin_matta_.png"), 1u);
    EXPECT_EQ(ShownButton("images/game/dialog/suru1.png"), nullptr);
}

// The game's questions pop in from half size over one second; the promotion question
// appears at once with its own caption and the yes/no pictures.
TEST_F(ConfirmDialogs, GameQuestionsPopInThePromotionQuestionDoesNot) {
    TitleBackDialog back;
    back.Initialize(m_scene, back.GetCaptionSpriteFrameName(), true,
                    PirotanShogi::PiroYesNoDialog::YesOrNo);
    EXPECT_EQ(back.GetCaptionSpriteFrameName(), "kakunin_title.png");
    Platform::Headless::step(0.0f);
    EXPECT_FLOAT_EQ(back.GetRootNode()->getScale(), 0.5f);
    EXPECT_EQ(back.GetRootNode()->getLocalZOrder(), 200);
    Platform::Headless::advance(1.2f); // the pop-in is over
    EXPECT_FLOAT_EQ(back.GetRootNode()->getScale(), 1.0f);
    back.Finalize();

    NariYesNoDialog nari;
    nari.Initialize(m_scene);
    Platform::Headless::step(0.0f);
    EXPECT_FLOAT_EQ(nari.GetRootNode()->getScale(), 1.0f);
    EXPECT_EQ(nari.GetRootNode()->getLocalZOrder(), 200);
    EXPECT_TRUE(Near(CentreOf("dialog.png"), Vec2(320.0f, 480.0f)));
    EXPECT_TRUE(Near(CentreOf("narimasuka.png"), Vec2(320.0f, 532.0f)));
    Sounds();
    Press("images/game/dialog/nari_yes.png");
    EXPECT_EQ(nari.answer, 1);
    EXPECT_EQ(Sounds(), kTap);
    nari.Finalize();
    EXPECT_EQ(nari.answer, 0);
}

// A question whose parent goes away forgets it: hiding it later, or destroying it, touches
// nothing that is gone.
TEST_F(ConfirmDialogs, AParentThatGoesTakesTheQuestionWithIt) {
    Platform::Node* holder = Platform::Node::create();
    m_scene->addChild(holder);
    auto nari = std::make_unique<NariYesNoDialog>();
    GiveupDialog giveUp;
    nari->Initialize(holder);
    giveUp.Initialize(holder, "kakunin_touryo.png", true, PirotanShogi::PiroYesNoDialog::DoOrNot);
    holder->removeFromParent();
    Platform::Headless::step(0.0f); // the holder is destroyed with both questions' nodes
    EXPECT_FALSE(nari->IsShown());
    EXPECT_FALSE(giveUp.IsShown());
    giveUp.Finalize();
    nari.reset();

    giveUp.Initialize(m_scene, "kakunin_touryo.png", true, PirotanShogi::PiroYesNoDialog::DoOrNot);
    Platform::Headless::step(0.0f);
    EXPECT_TRUE(TestSupport::SceneQuery::isShownOnScreen(giveUp.GetRootNode()));
}

} // namespace
} // namespace DialogsTest
