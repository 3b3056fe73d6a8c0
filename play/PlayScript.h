// PlayScript: the play scene's controller. It runs one game: the opening camera tour, the boards
// one after another, the clock, the records and the final panel. The class-wide state below is
// shared with the board.
//
// The class is split over several sources by concern: PlayFlow (set-up, step machine, clock,
// leaving the screen), PlayRecords, PlayAllowance (hint and reshuffle), PlayCamera, PlayPicking
// (taps and keys), PlayPause, PlaySound and PlayPanels; the clock's text is ClockText's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "play/TileCursor.h"
#include "play/ViewFit.h"
#include "state/GameState.h"

class MakeCube;

class PlayScript : public GameScript<PlayScript> {
  public:
    static constexpr int GameType = 0;

    // ---- Set with the scene ----
    // Clip slots of the sound cues.
    const eng::AudioClip* AudioPaired = nullptr;
    const eng::AudioClip* AudioDick = nullptr;
    const eng::AudioClip* AudioFinal = nullptr;
    const eng::AudioClip* AudioGameOver = nullptr;
    const eng::AudioClip* AudioGood = nullptr;
    const eng::AudioClip* AudioStart = nullptr;
    const eng::AudioClip* AudioShift = nullptr;
    const eng::AudioClip* AudioNext = nullptr;
    // The object whose Camera picks taps (the scene's main camera).
    eng::ObjRef _camPlayer;
    float _fDistance = 20.0f;

    // ---- Engine steps ----
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // ---- Public operations bound to the scene's controls ----
    void OnButtonHome();
    void OnButtonAgain();
    void OnButtonNext();
    void OnHint();
    void OnReshuffle();
    void OnButtonSound(bool flag);
    // Pause: the game's time stands still behind a cover over the whole screen, until its
    // button (or P, the pad's Start, Escape or B) resumes. Refused once the final panel is due.
    void OnButtonPause();
    void OnButtonResume();

    // ---- Records and settings ----
    void ReadRecord(int rei);
    void WriteRecord(int rei);
    void ReadSetting();
    void WriteSetting();

    // ---- Hint and reshuffle labels ----
    void SetHintValue();
    void SetReshuffleValue();

    // ---- Camera ----
    void InitCameraPos();
    void SetupCamera();
    void SetMainCameraPos(int idx, int type);
    void UpdateMainCamPos(float dtime);
    // Fits the view to the board once the board is laid out, and again whenever the screen
    // changes: the set-up's view is kept where it shows every tile and the margin ring inside
    // the free part of the screen, and replaced by a fitted one where it does not.
    void FitCameraToBoard();

    // ---- Taps and keys ----
    void Checkray();
    void CheckKeyboard();

    // ---- Sound ----
    void CheckPlaySound();
    void ChangeSoundStatus();

    // ---- Panels and themes ----
    void InitMenuDialog();
    void InitFinalDialog();
    void ShowFinalPanel();
    void UpdateValue();
    void ChangeBackSprite();
    void ChangeMenuPanelSprite();
    void ChangeFinalPanelSprite();
    void CreateExpFinal();
    void DestroyExpFinal();

    // ---- Read-only views for tools and tests ----
    int runStep() const { return RunStep; }
    int runSelStage() const { return RunSelStage; }
    int targetMax() const { return TargetMax; }
    int gameOverType() const { return GameOverType; }
    bool startRunFlag() const { return StartRunFlag; }
    bool changeStageFlag() const { return ChangeStageFlag; }
    float currentRunTime() const { return CurrentRunTime; }
    // Whether this game's time was stored as the mode's new best.
    bool newBestTime() const { return NewBestTime; }
    int camPosIdx() const { return CamPosIdx; }
    bool paused() const { return Paused; }
    const TileCursor& cursor() const { return Cursor; }
    eng::Vec3 camDefPos(int i) const { return CamDefPos[static_cast<size_t>(i)]; }
    // The view every board is seen with, and whether it is the set-up's own.
    const viewfit::Pose& boardView() const { return BoardView; }
    bool boardViewFitted() const { return BoardViewFitted; }
    // Whether the top panel stands beside the board (down the safe area's left edge, on a
    // screen held sideways) rather than above it.
    bool topPanelBeside() const;
    // What of a board must be seen (slot coordinates), and where on the screen; empty before the
    // board is laid out.
    std::vector<eng::Vec3> BoardOutline() const;
    // The same into `points`, which keeps its storage: for a step that asks every frame.
    void BoardOutline(std::vector<eng::Vec3>& points) const;
    viewfit::Area BoardArea() const;
    // Changes whenever something the board's place on the screen is worked out from changes
    // (the board's outline, the view, the screen, the top panel's place): what lays itself out
    // around the board compares this instead of all of those.
    uint64_t layoutVersion() const;
    // The top panel (the labels and buttons above or beside the board), or nullptr.
    const eng::GameObject* topPanel() const { return TopPanel.get(); }

  private:
    eng::Camera* mainCamera() const;
    eng::GameObject* mainCameraObject() const;
    void RunSteps();
    void RunOpeningSteps(bool waiting);
    void RunNextBoardSteps(bool waiting);
    void RunFinalSteps(bool waiting);
    void UpdateMainCamPos1(float dtime);
    void UpdateMainCamPos9(float dtime);
    const eng::AudioClip* ClipOfCue(int cue, float& volume) const;

    // Flow and clock.
    eng::ObjRef CubeManager;
    int SelLevel = 0;
    int SelStyle = 0;
    std::string SelLevelName;
    int TargetMax = 3;
    int RunSelStage = 0;
    int RunStep = 0;
    float StepCount = 0;
    int GameOverType = 0;
    bool StartRunFlag = false;
    double StartRunTime = 0;  // game time, which a float cannot hold to the frame after days
    float CurrentRunTime = 0;
    std::string FinalTimeFormatted;
    float KeyBusyTime = 0.5f;
    float ReshuffleBusyTime = 0;
    float CheckRayTime = 0;
    float RateWH = 0.5625f;
    bool ChangeSettingFlag = false;

    // Records.
    bool NewBestTime = false;
    int RecordCount = 0;
    float RecordTime = 0;
    std::string RecordTimeFormatted;

    // Camera.
    std::array<eng::Vec3, 5> CamDefPos{};
    eng::Vec3 NewCamPos{};
    // Where a tour leg's flight has got to, when reduced motion shows it as a cut.
    eng::Vec3 FlightPos{};
    int MainCamMoveType = 0;
    int MainCamMoveStep = 0;
    float MainCamMoveTime = 0;
    float MainCamMoveSpeed = 12;
    int RunCamStep = 0;
    int CamPosIdx = 0;
    bool ChangeStageFlag = false;
    eng::ObjRef BackPanelObj;
    // The set-up's view (table field of view, the scene's pitch, the offset of InitCameraPos),
    // the view in use, and the screen it was chosen for.
    viewfit::Pose SetupView;
    viewfit::Pose BoardView;
    bool BoardViewFitted = false;
    eng::Screen ViewScreen{0, 0};
    eng::ObjRef TopPanel;
    // What layoutVersion() last saw.
    struct LayoutInputs {
        const MakeCube* board = nullptr;
        int maxX = 0, maxY = 0;
        std::array<float, 4> steps{};  // the board's cell steps and its offset on the ground
        viewfit::Pose view;
        eng::Screen screen{0, 0};
        eng::Rect topPanel{};
        bool operator==(const LayoutInputs&) const = default;
    };
    mutable LayoutInputs LaidOutFrom;
    mutable uint64_t LayoutVersion = 0;

    // Picking.
    eng::Ray _ray{};
    eng::RaycastHit _rayhit{};
    int KeyFrame = -1;                 // frame whose key presses were taken
    long long ClockShownSeconds = -1;  // whole seconds of FinalTimeFormatted, -1 before the first
    // A label's text, written only when it differs: the panels are filled on every GUI pass,
    // and most passes change nothing.
    static void SetLabel(const eng::ObjRef& label, const std::string& text);

    // Pause.
    bool Paused = false;
    eng::ObjRef PauseCover, PausedTimeText;
    void InitPauseCover();
    // One press of a key or pad button of the play screen, taken once a frame.
    void CheckPlayKeys(const eng::Input& in);

    // The keyboard's and pad's cursor on the board.
    TileCursor Cursor;
    void CheckCursor(const eng::Input& in);
    // Hands a picked "Card" to the board, under the pick lock: a tap's ray and the cursor's key.
    void PickCard(eng::GameObject* card);

    // Panels.
    eng::ObjRef TextLevel, TextTiles, TextPair, TextBest, TextTime;
    eng::ObjRef PbHome, PbHint, PbReshuffle;
    eng::ObjRef TextHint, TextReshuffle;
    eng::ObjRef ObjectSoundOn, ObjectSoundOff;
    eng::ObjRef FinalPanel, FinalTimeText;
    eng::ObjRef SeledExpFinal1, SeledExpFinal2;
};
