#include "APP/Terminal/Framework/LocalShared.h"

#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

CLocalShared& CLocalShared::Get() {
    // Made on first use: the holders' messages must not be built while the program's statics are.
    static CLocalShared shared;
    return shared;
}

CLocalShared::CLocalShared()
    : m_rHolders(*new CRPCCtrlResSet),
      m_rCar2D(*new CCar2D),
      m_rCarCampaignCar(*new CarCampaignCarRecord),
      m_pHolders(&m_rHolders),
      m_pCar2D(&m_rCar2D),
      m_pCarCampaignCar(&m_rCarCampaignCar) {}

CLocalShared::~CLocalShared() = default;

void CLocalShared::reset() {
    m_rHolders.reset();
    m_icCard.clear();
    m_secondIcCard.clear();
    m_tranData.releaseAll();
    m_rCar2D.release();
    m_vecCarIndex.clear();
    m_selectedCar.chosen = 0;
    m_teamInfo = {};
    m_pBackground = nullptr;
    m_tempTexBank.reset();
    m_texRelease.releaseAll();
    m_pageTexts.clear();
    m_valueStore.clear();
    // A visit that ends logged in without its save would otherwise leave the next visitor logged in.
    m_niLoggedIn = 0;
    m_sharedText.clear();
    m_mgCardImage.fill(0);
    m_rCarCampaignCar = {};
    m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
}

}  // namespace tlayout
