#include "APP/Layout/Menu/MenuResidentParts.h"

#include "APP/Layout/Base/LayoutLayerMgr.h"

MenuResidentParts::MenuResidentParts()
    : m_parts{&m_background, &m_cover, &m_credit, &m_fader1, &m_fader2, &m_netErrMsg, &m_vsStart} {}

MenuResidentParts::~MenuResidentParts() {
    UnregistLayers();
}

void MenuResidentParts::Create() {
    m_background.Load();
    m_cover.Create();
    m_credit.Create();
    m_fader1.Create(MenuLayoutFader::kBlack);
    m_fader2.Create(MenuLayoutFader::kBlack);
    m_netErrMsg.Create();
    m_vsStart.Create();
}

bool MenuResidentParts::IsLoading() {
    bool loading = m_cover.IsLoading();
    loading = m_credit.IsLoading() || loading;
    loading = m_fader1.IsLoading() || loading;
    loading = m_fader2.IsLoading() || loading;
    loading = m_netErrMsg.IsLoading() || loading;
    return m_vsStart.IsLoading() || loading;
}

void MenuResidentParts::Update() {
    m_background.Create();
    m_cover.Update();
    m_credit.Update();
    m_fader1.Update();
    m_fader2.Update();
    m_netErrMsg.Update();
    m_vsStart.Update();
}

void MenuResidentParts::DrawUpdateText() {
    m_background.DrawUpdateText();
    m_cover.DrawUpdateText();
    m_credit.DrawUpdateText();
    m_fader1.DrawUpdateText();
    m_fader2.DrawUpdateText();
    m_netErrMsg.DrawUpdateText();
    m_vsStart.DrawUpdateText();
}

void MenuResidentParts::Remove() {
    m_background.Remove();
    m_cover.Remove();
    m_credit.Remove();
    m_fader1.Remove();
    m_fader2.Remove();
    m_netErrMsg.Remove();
    m_vsStart.Remove();
}

bool MenuResidentParts::IsRemoving() const {
    return m_background.IsRemoving() || m_cover.IsRemoving() || m_credit.IsRemoving() || m_fader1.IsRemoving() ||
           m_fader2.IsRemoving() || m_netErrMsg.IsRemoving() || m_vsStart.IsRemoving();
}

void MenuResidentParts::RegistLayers() {
    UnregistLayers();
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Regist([this] { m_background.Draw(); }, LayoutLayerMgr::kBG, kDrawMark);
    layers.Regist([this] { m_cover.Draw(); }, LayoutLayerMgr::kUser1, kDrawMark);
    layers.Regist([this] { m_fader2.Draw(); }, LayoutLayerMgr::kFade2, kDrawMark);
    layers.Regist([this] { m_credit.Draw(); }, LayoutLayerMgr::kCoin, kDrawMark);
    layers.Regist([this] { m_fader1.Draw(); }, LayoutLayerMgr::kFade1, kDrawMark);
    layers.Regist([this] { m_netErrMsg.Draw(); }, LayoutLayerMgr::kTop, kDrawMark);
    layers.Regist(
        [this] {
            if (m_vsStart.GetMovie().IsDrawEnable()) {
                m_vsStart.Draw();
            }
        },
        LayoutLayerMgr::kVSStart, kDrawMark);
    m_bRegistered = true;
}

void MenuResidentParts::UnregistLayers() {
    if (m_bRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(kDrawMark);
        m_bRegistered = false;
    }
}
