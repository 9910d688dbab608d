// What the card tools of the developer program share: the touch of the player's IC card, the login that loads the
// player, and the terminal result that ends the player's use of the terminal on the server. Main thread only.
#pragma once

#include <string>

#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace Mode {

/// A touch wait of 300 frames.
inline constexpr int kCardToolTouchSeconds = 5;

// The steps of the touch, which both tools number so.
inline constexpr int kTouchStopped = 0;
inline constexpr int kTouchStart = 1;
inline constexpr int kTouchWaiting = 2;
inline constexpr int kTouchDone = 3;

/// One frame of the touch at `step` (kTouchStart or kTouchWaiting): the next step, with its status text once it has
/// one.
int StepTouch(tlayout::CICCard& card, int step, std::string& status);

/// A request counts as a success only when it went through whole and the server reports no error.
bool IsSuccess(const tlayout::ResResult& result);

void SendLoadUser(tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse>& holder, const tlayout::CICCard& card);
/// For the player of `loadUser`, with no car order, no taken-over car and no team campaign.
void SendSaveTerminalResult(tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse>& holder,
                            const tlayout::pb::LoadUserResponse& loadUser);

/// Cancels a touch wait that is running: once, as a tool that is left does.
void CancelTouch(tlayout::CICCard& card);

/// What the card tools are made of: the player's IC card, the login and the terminal result that ends the visit, the
/// step that they are in and the status that their page shows under their name.
class CardTool : public DeveloperMode {
public:
    void draw() override;

    int GetStep() const { return m_niStep; }
    const std::string& GetStatusText() const { return m_statusText; }

protected:
    static constexpr int kFailedStep = 0;           ///< Where every failure ends.
    static constexpr int kFirstStep = kTouchStart;  ///< The touch.

    explicit CardTool(const char* title) : m_title(title) {}

    /// The first step, and no status yet.
    void Restart();
    /// Cancels a touch that is running and lets go of the two calls: a late answer lands in its own call.
    void LetGo();
    void Fail(const char* text);
    /// The steps that every tool begins with: the touch, then the login's send, after which the tool waits at
    /// `waitLoadUser`. False at any other step.
    bool StepTouchAndLogin(int waitLoadUser);

    std::string m_statusText = "...";
    int m_niStep = kFirstStep;
    tlayout::CICCard m_icCard;
    tlayout::RPCCtrlRes<tlayout::pb::LoadUserResponse> m_loadUser;
    tlayout::RPCCtrlRes<tlayout::pb::SaveTerminalResultResponse> m_saveTerminalResult;

private:
    const char* m_title;
};

}  // namespace Mode
