// The statistics panel of the menu.
#include "menu/StatsScript.h"

#include "play/ClockText.h"
#include "play/Statistics.h"

namespace {

// Fills the statistics panel from the stored figures and answers its buttons. Presses arrive by
// name in OnMessage, and each handler checks whether the panel is open and whether the reset
// question is showing before it acts. Show reads the store afresh each time, so whatever changes
// the mode or the stored figures calls it afterwards.
constexpr const char* kCanvas = "StatsPanel/Canvas/";
constexpr eng::Color kChosenTab{1, 1, 1, 1};
constexpr eng::Color kOtherTab{0.55f, 0.55f, 0.55f, 1};

// A missing object or text component is passed over. Equal text returns before changed(), so the
// renderer is not told to rebuild what stayed the same.
void SetText(eng::Engine& e, const std::string& path, const std::string& text) {
    eng::GameObject* o = e.find(path);
    auto* t = o ? o->getComponent<eng::UiText>() : nullptr;
    if (!t || t->text == text) return;
    t->text = text;
    t->changed();
}

// Zero or less stands for no time yet.
std::string Clock(float seconds) {
    return seconds > 0 ? FormatClock(seconds) : "--:--";
}

}  // namespace

void StatsScript::Start() {
    Panel = engine().find("StatsPanel");
    Figures = engine().find("StatsPanel/Canvas/Figures");
    Question = engine().find("StatsPanel/Canvas/Question");
    if (Panel) Panel->setActive(false);
}

// A SelLevel of 1 opens the Hard tab, any other value the Easy one. The question is put away and
// the texts are filled before the panel appears.
void StatsScript::Open() {
    Mode = Shared().MenuScript.SelLevel == 1 ? 1 : 0;
    Ask(false);
    Show();
    if (Panel) Panel->setActive(true);
}

void StatsScript::Show() {
    eng::Engine& e = engine();
    // What the store holds now: another copy of the game may have added games.
    const stats::ModeStatistics s = stats::Read(e.prefs(), Mode);
    const std::string figures = std::string(kCanvas) + "Figures/";
    SetText(e, figures + "Started/Value", std::to_string(s.started));
    SetText(e, figures + "Finished/Value", std::to_string(s.finished));
    SetText(e, figures + "Best/Value", Clock(s.best));
    SetText(e, figures + "Median/Value", Clock(s.median()));
    // Every row is written, empty ones too, or games of the other mode would stay on show. With
    // three games, rows 0 to 2 are filled and the rest blanked.
    for (int i = 0; i < stats::kListed; ++i) {
        const std::string row = figures + "Game" + std::to_string(i) + "/";
        const bool has = i < static_cast<int>(s.latest.size());
        std::string date = has ? stats::DateText(s.latest[static_cast<size_t>(i)].date) : "";
        if (!has && i == 0) date = "No finished game yet";
        SetText(e, row + "Date", date);
        SetText(e, row + "Time", has ? Clock(s.latest[static_cast<size_t>(i)].time) : "");
    }
    for (int m = 0; m < stats::kModes; ++m)
        if (eng::GameObject* tab = e.find(figures + (m ? "PbHardTab" : "PbEasyTab")))
            if (auto* img = tab->getComponent<eng::UiImage>()) {
                img->color = m == Mode ? kChosenTab : kOtherTab;
                img->changed();
            }
}

// Keeps the flag and the two groups in step: either the figures or the question is visible.
void StatsScript::Ask(bool asking) {
    Asking = asking;
    if (Figures) Figures->setActive(!asking);
    if (Question) Question->setActive(asking);
}

void StatsScript::OnButtonMode(int mode) {
    if (!isOpen() || Asking || (mode != 0 && mode != 1)) return;
    Mode = mode;
    Show();
}

void StatsScript::OnButtonReset() {
    if (isOpen() && !Asking) Ask(true);
}

void StatsScript::OnButtonClear() {
    if (!isOpen() || !Asking) return;
    // Cleared before Show, which then reads the emptied store.
    engine().prefs().update(stats::ClearAll());
    Ask(false);
    Show();
}

void StatsScript::OnButtonKeep() {
    if (isOpen() && Asking) Ask(false);
}

// The first press leaves the question, the next closes the panel and tells the menu. isOpen() has
// already ruled out a null Panel.
void StatsScript::OnButtonBack() {
    if (!isOpen()) return;
    if (Asking) return Ask(false);
    Panel->setActive(false);
    engine().sendMessage("MenuScript", "OnPanelClosed");
}

// True means the name is known, even if the handler ignored the press.
bool StatsScript::OnMessage(std::string_view name, const eng::MsgArg& arg) {
    if (name == "Open") return Open(), true;
    if (name == "OnButtonMode") {
        const int* m = std::get_if<int>(&arg);
        // A message without an int becomes -1, which OnButtonMode rejects.
        OnButtonMode(m ? *m : -1);
        return true;
    }
    if (name == "OnButtonReset") return OnButtonReset(), true;
    if (name == "OnButtonClear") return OnButtonClear(), true;
    if (name == "OnButtonKeep") return OnButtonKeep(), true;
    if (name == "OnButtonBack") return OnButtonBack(), true;
    return false;
}
