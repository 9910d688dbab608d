/*
 * Adapts the shop's link objects to the interface that the versus menu talks to, with no logic of
 * its own beyond copying sets and checking an index. Group state and received messages are read
 * from the shared NetManager, this cabinet's wishes and the inner mode go through a VSNetCommon
 * owned here, and the own id and the emptying of messages go to the NetMgr singleton.
 */
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Link/NetMgr.h"
#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Mode/Versus/MenuVS.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;

// A std::set<int> is walked in rising order, which is what gives the join and entry lists the
// order that the interface promises; an unordered source would need a sort here.
std::vector<int> ToList(const std::set<int>& set) {
    return {set.begin(), set.end()};
}

class ShopVersusLink final : public VersusLink {
public:
    int GetOwnPcbId() const override { return NetMgr::GetInstance().GetPcbId(); }
    int GetModeState() const override { return m_pManager->GetModeState(); }
    void SetInnerMode(int innerMode) override { m_link.setSelInnerMode(innerMode); }
    int GetInnerMode() const override { return m_link.GetSelInnerMode(); }
    bool IsSyncInnerMode() override { return m_link.IsSyncVSInnerMode(); }
    std::vector<int> GetJoinList() const override { return ToList(m_pManager->GetJoinedSet()); }
    std::vector<int> GetEntryList() const override { return ToList(m_pManager->GetSelectSet()); }
    int CountVersusCabinets() const override { return m_pManager->CountCabinetsInVersusFlow(); }
    int GetOpponentPcbId(int p) const override { return m_link.GetOpponentPcbId(p); }

    const pb::Message* GetMessage(int pcbId) const override {
        const std::vector<pb::Message>& messages = m_pManager->GetMessages();
        // The cabinet id is the index into the list. An id of -1, as GetOpponentPcbId gives for a
        // missing rival, or one past the end yields null. The pointer is no copy: it is valid only
        // while that element of the list is.
        return pcbId >= 0 && pcbId < std::ssize(messages) ? &messages[pcbId] : nullptr;
    }

    const pb::Message& GetOwnMessage() const override { return m_pManager->GetOwnMessage(); }

    void SelectRunAreaByPosition(int position) override { m_link.SelectRunAreaByPosition(position); }
    void SetAutoSelect(bool automatic) override { m_link.SetAutoSelect(automatic); }
    void SetTimezone(int timezone) override { m_link.SetTimezone(timezone); }
    void SetAssist(bool assist) override { m_link.SetAssist(assist); }
    void SetBgm(int bgm) override { m_link.SetBgm(bgm); }
    void ClearReceived() override { NetMgr::GetInstance().ClearMessages(); }

private:
    // Shared ownership keeps the manager alive for as long as this link exists, so the getters
    // need no null check for a manager that ended earlier.
    std::shared_ptr<NetManager> m_pManager = NetManager::GetInstance();
    VSNetCommon m_link;
};

}  // namespace

std::unique_ptr<VersusLink> MakeShopVersusLink() {
    return std::make_unique<ShopVersusLink>();
}

}  // namespace Mode
