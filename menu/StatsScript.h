// StatsScript: the menu's statistics panel. One mode at a time (Easy or Hard, chosen by the
// panel's two tabs): games started and finished, the best time, the median of the last 20
// finished games and the last 10 with their dates. Reset asks first; Clear then sets every
// statistic of both modes back to none in one write (the records stay).
#pragma once

#include "platform/Engine.h"
#include "state/GameState.h"

class StatsScript : public GameScript<StatsScript> {
  public:
    void Start() override;
    bool OnMessage(std::string_view name, const eng::MsgArg& arg) override;

    // Opens the panel over the menu on the mode last played (the menu calls it).
    void Open();
    // Public operations bound to the panel's buttons.
    void OnButtonMode(int mode);
    void OnButtonReset();
    void OnButtonClear();
    void OnButtonKeep();
    // Back: from the question to the statistics, from the statistics to the menu.
    void OnButtonBack();

    bool isOpen() const { return Panel && Panel->activeSelf(); }
    bool asking() const { return Asking; }
    int shownMode() const { return Mode; }

  private:
    void Show();
    void Ask(bool asking);

    eng::ObjRef Panel, Figures, Question;
    int Mode = 0;
    bool Asking = false;
};
