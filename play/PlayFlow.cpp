// The flow of one game: first-frame set-up, the per-frame step machine, the clock and the ways of
// leaving the play screen.
#include "platform/NumberText.h"
#include "play/ClockText.h"
#include "play/PlayScript.h"
#include "play/Statistics.h"

using eng::MsgArg;

namespace {

// Counts a lock down by the frame time while it is 0 or more; a negative value means no wait.
void CountDown(float& t, float dt) {
    // Runs on past zero, so a finished count rests just below it: 0.1 with frames of 0.04 goes
    // 0.06, 0.02, -0.02. The pick lock is free only when negative, while a step's wait already
    // ends at 0.
    if (t >= 0) t -= dt;
}

}  // namespace

// Sets up one game and leaves the step machine at 1000, which the first Update runs. The order
// matters: the level is read from the shared menu state before anything that depends on it, and
// the stored sound setting is read before InitMenuDialog brings the sound buttons up to date.
void PlayScript::Start() {
    eng::Engine& e = engine();
    CubeManager = e.find("Scripts");
    // Both sides are cast before dividing: 720 by 1280 gives 0.5625, where integers would give 0.
    RateWH = static_cast<float>(e.screen().width) / static_cast<float>(e.screen().height);
    // Multi-touch off: the engine reports one touch only, always.
    SelLevel = Shared().MenuScript.SelLevel;
    SelStyle = Shared().MenuScript.SelStyle;
    Shared().StartScript.BannerViewCloseFlag = true;
    BackPanelObj = e.find("Background/BackPanel");
    ReadSetting();
    InitMenuDialog();
    InitFinalDialog();
    InitPauseCover();
    Cursor.attach(e.find("TileCursor"));
    InitCameraPos();
    SetupCamera();
    Shared().MenuScript.ReshuffleCount = 0;
    Shared().MenuScript.HintCount = SelLevel == 1 ? 1 : 3;
    CurrentRunTime = 0;
    // The number of boards in this game; RunSelStage counts them from 0 to TargetMax - 1. Level 1
    // plays four boards with one hint, any other level three boards with three hints.
    TargetMax = SelLevel == 1 ? 4 : 3;
    ReadRecord(SelLevel);
    SetHintValue();
    RunSelStage = 0;
    CamPosIdx = 0;
    ChangeSettingFlag = false;
    KeyBusyTime = 3;
    GameOverType = 0;
    SelLevelName = SelLevel == 1 ? "Hard" : "Easy";
    // Shared state outlives the scene, so a 1 left by an earlier game must go: Update would take
    // it for a cleared board as soon as play starts.
    Shared().PlayScript.FinalFlag = 0;
    RunStep = 1000;
}

void PlayScript::Update() {
    // The window or the page lost the player's attention: the game waits behind its cover.
    if (engine().input().focusLost()) OnButtonPause();
    float dt = engine().deltaTime();
    CheckPlaySound();
    FitCameraToBoard();
    UpdateMainCamPos(dt);
    if (GameOverType == 0 && StartRunFlag) {
        // FinalFlag is the board's signal that it was cleared. Setting GameOverType to 100 closes
        // the branch around this test, so one cleared board starts one move; step 10002 resets
        // both values for the next board.
        if (Shared().PlayScript.FinalFlag == 1) {
            // The board in play was cleared: move on; no lock is counted down this frame.
            GameOverType = 100;
            RunStep = 10000;
            return;
        }
        // Under 6000 seconds OnGUI overwrites this sum with the time since the start. From then on
        // the sum is the clock itself, carrying on from the last value OnGUI stored.
        CurrentRunTime += dt;
    }
    CountDown(CheckRayTime, dt);
    CountDown(KeyBusyTime, dt);
    CountDown(ReshuffleBusyTime, dt);
    CountDown(StepCount, dt);
    // Runs after the count-downs, so that a step sees its wait as it stands in this frame.
    RunSteps();
}

void PlayScript::RunSteps() {
    // Read once, before any step runs. A step sets StepCount for the step that follows it, and
    // only one step runs per frame, so even a wait of 0 or less passes control on in the next
    // frame.
    const bool waiting = StepCount > 0;
    // Blocks of steps: 1000 the opening tour and first board, 10000 the move to the next
    // board, 12000 the end of the game. Steps 1015, 10003 and 12003 rest.
    switch (RunStep / 1000) {
        case 1:
            RunOpeningSteps(waiting);
            break;
        case 10:
            RunNextBoardSteps(waiting);
            break;
        case 12:
            RunFinalSteps(waiting);
            break;
        default:
            break;
    }
}

// The way to the first board: a 0.3 second wait, the camera set off, a stop until ChangeStageFlag
// is true, board 0 laid out, 1.5 seconds to the start sound and 1.5 more until play begins.
void PlayScript::RunOpeningSteps(bool waiting) {
    switch (RunStep) {
        case 1000:
            GameOverType = 0;
            RunStep = 1010;
            StepCount = -1.5f;
            break;
        case 1010:
            if (waiting) break;
            RunStep = 1011;
            StepCount = 0.3f;
            break;
        case 1011:
            if (waiting) break;
            RunSelStage = 0;
            CamPosIdx = 0;
            SetMainCameraPos(0, 0);
            RunStep = 1012;
            StepCount = -0.1f;
            break;
        case 1012:
            // Waits for a flag and not for StepCount: however long the camera takes, the board is
            // not requested before the flag is true.
            if (!ChangeStageFlag) break;
            engine().sendMessage(CubeManager.get(), "StartNewLevel", RunSelStage);
            RunStep = 1013;
            StepCount = 1.5f;
            break;
        case 1013:
            if (waiting) break;
            Shared().PlayScript.PlayAudioIndex = AIDX_Start;
            RunStep = 1014;
            StepCount = 1.5f;
            break;
        case 1014:
            if (waiting) break;
            GameOverType = 0;
            // This opens the game: OnGUI stops moving StartRunTime along, so the clock starts from
            // here, taps are taken, the tile and pair labels fill, and Update begins to watch
            // FinalFlag.
            StartRunFlag = true;
            // The game counts as started once its first board is in play.
            engine().prefs().update(stats::StartedGame(SelLevel));
            RunStep = 1015;
            StepCount = -1;
            break;
        default:
            break;
    }
}

void PlayScript::RunNextBoardSteps(bool waiting) {
    switch (RunStep) {
        case 10000:
            RunStep = 10001;
            StepCount = 1.1f;
            break;
        case 10001:
            if (waiting) break;
            // With three boards, stages 0 and 1 lead on to the next board, and stage 2, the last,
            // leads to the end of the game at 12000.
            if (RunSelStage < TargetMax - 1) {
                // Page Up and Page Down step from CamPosIdx, so it moves along with the camera.
                // RunSelStage still names the old board until step 10002.
                CamPosIdx = RunSelStage + 1;
                SetMainCameraPos(RunSelStage + 1, 1);
                Shared().PlayScript.PlayAudioIndex = AIDX_Shift;
                RunStep = 10002;
            } else {
                RunStep = 12000;
                StepCount = 0.5f;
            }
            break;
        case 10002:
            if (!ChangeStageFlag) break;
            RunSelStage += 1;
            engine().sendMessage(CubeManager.get(), "StartNewLevel", RunSelStage);
            // Cleared together with GameOverType: with that at 0 and FinalFlag still 1, the next
            // Update would count the new board as cleared too.
            Shared().PlayScript.FinalFlag = 0;
            GameOverType = 0;
            RunStep = 10003;
            break;
        default:
            break;
    }
}

void PlayScript::RunFinalSteps(bool waiting) {
    switch (RunStep) {
        case 12000:
            if (waiting) break;
            RunStep = 12001;
            StepCount = 0.1f;
            break;
        case 12001:
            if (waiting) break;
            // The record is written first and then read back, so that the best time on the top
            // panel includes this game.
            WriteRecord(SelLevel);
            ReadRecord(SelLevel);
            Shared().StartScript.BannerViewReloadFlag = true;
            Shared().PlayScript.PlayAudioIndex = AIDX_Final;
            ShowFinalPanel();
            // From 2000 on the clock text stands still and OnButtonPause refuses.
            GameOverType = 2000;
            RunStep = 12002;
            StepCount = 0.5f;
            break;
        case 12002:
            if (waiting) break;
            engine().log("12000 ");
            GameOverType = 2900;
            RunStep = 12003;
            StepCount = 0.5f;
            break;
        default:
            break;
    }
}

void PlayScript::OnGUI() {
    // The GUI skin is an asset of the renderer; nothing of this controller is drawn through it.
    if (!StartRunFlag) StartRunTime = engine().time();
    // Keys come before the pointer: a key that pauses, or that picks a tile and so sets the pick
    // lock, makes Checkray refuse in this same pass.
    CheckKeyboard();
    if (Shared().PlayScript.FinalFlag == 0 && StartRunFlag) Checkray();
    // Both 0 and 100 lie below 900, so the clock text is still kept up to date between boards;
    // 2000 and above freeze it for the final panel.
    if (GameOverType < 900) {
        // Subtracted as doubles and only then narrowed, so the small difference stays exact enough
        // however large the game time has grown.
        float elapsed = static_cast<float>(engine().time() - StartRunTime);
        if (elapsed < 6000)
            CurrentRunTime = elapsed;
        else
            elapsed = CurrentRunTime;
        // The text changes once a second; it is formatted only then.
        if (long long shown = ClockSeconds(elapsed); shown != ClockShownSeconds) {
            ClockShownSeconds = shown;
            FinalTimeFormatted = FormatClock(elapsed);
        }
    }
    UpdateValue();
}

// The setting is written before the scene is left; WriteSetting does nothing unless
// ChangeSettingFlag is set.
void PlayScript::OnButtonHome() {
    CurrentRunTime = 0;
    WriteSetting();
    engine().loadScene("Menu");
}

void PlayScript::OnButtonAgain() {
    engine().log("GUI Run to Again");
    WriteSetting();
    CurrentRunTime = 0;
    engine().loadScene("MainGame");
}

void PlayScript::OnButtonNext() {
    engine().log("GUI Run to Next");
    WriteSetting();
    CurrentRunTime = 0;
    engine().loadScene("MainGame");
}

// Leaves by way of OnButtonHome, so a changed sound setting is stored on quitting as well.
void PlayScript::OnApplicationQuit() {
    OnButtonHome();
    engine().log("Application ending after " + eng::FormatG(engine().time()) + " seconds");
}

// Maps the names sent by the scene's controls to methods. The comma form calls the void method and
// then yields true for "handled"; an unknown name returns false.
bool PlayScript::OnMessage(std::string_view name, const MsgArg& arg) {
    if (name == "OnButtonHome") return OnButtonHome(), true;
    if (name == "OnButtonAgain") return OnButtonAgain(), true;
    if (name == "OnButtonNext") return OnButtonNext(), true;
    if (name == "OnHint") return OnHint(), true;
    if (name == "OnReshuffle") return OnReshuffle(), true;
    if (name == "OnButtonPause") return OnButtonPause(), true;
    if (name == "OnButtonResume") return OnButtonResume(), true;
    if (name == "OnButtonSound") {
        // Stays true when the argument is neither a bool nor an int; an int counts as off only
        // when it is 0.
        bool flag = true;
        if (auto* b = std::get_if<bool>(&arg))
            flag = *b;
        else if (auto* i = std::get_if<int>(&arg))
            flag = *i != 0;
        OnButtonSound(flag);
        return true;
    }
    if (name == "ChangeBackSprite") return ChangeBackSprite(), true;
    if (name == "ChangeMenuPanelSprite") return ChangeMenuPanelSprite(), true;
    if (name == "ChangeFinalPanelSprite") return ChangeFinalPanelSprite(), true;
    if (name == "CreateExpFinal") return CreateExpFinal(), true;
    if (name == "DestroyExpFinal") return DestroyExpFinal(), true;
    return false;
}
