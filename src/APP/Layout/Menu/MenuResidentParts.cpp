/*
 * Loads the seven resident parts, adds them to this screen and hooks their draws into the layer
 * manager. The registered draws capture this object, so they must be gone before it is; the
 * destructor sees to that.
 */
#include "APP/Layout/Menu/MenuResidentParts.h"

#include "APP/Layout/Base/LayoutLayerMgr.h"

// The struct handed to the screens holds pointers to the members here, so it is valid only while
// this object lives and stays in place.
MenuResidentParts::MenuResidentParts()
    : m_parts{&m_background, &m_cover, &m_credit, &m_fader1, &m_fader2, &m_netErrMsg, &m_vsStart} {
    AddPart(m_background);
    AddPart(m_cover);
    AddPart(m_credit);
    AddPart(m_fader1);
    AddPart(m_fader2);
    AddPart(m_netErrMsg);
    AddPart(m_vsStart);
}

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

void MenuResidentParts::RegistLayers() {
    // Drops an earlier registration first, so that a second call does not draw the parts twice.
    UnregistLayers();
    LayoutLayerMgr& layers = LayoutLayerMgr::GetInstance();
    layers.Regist([this] { m_background.Draw(); }, LayoutLayerMgr::kBG, kDrawMark);
    layers.Regist([this] { m_cover.Draw(); }, LayoutLayerMgr::kUser1, kDrawMark);
    layers.Regist([this] { m_fader2.Draw(); }, LayoutLayerMgr::kFade2, kDrawMark);
    layers.Regist([this] { m_credit.Draw(); }, LayoutLayerMgr::kCoin, kDrawMark);
    layers.Regist([this] { m_fader1.Draw(); }, LayoutLayerMgr::kFade1, kDrawMark);
    layers.Regist([this] { m_netErrMsg.Draw(); }, LayoutLayerMgr::kTop, kDrawMark);
    // The only part asked at draw time whether its movie may show.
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
