#include "APP/Layout/Target/TargetScreenParts.h"

#include <algorithm>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Mode/MenuUtil/Car/MenuDriveUtil.h"

namespace target_screen {

void LeaveChoice(MenuLayoutStartSelFlashBase& movie, MenuLayoutCover* cover, Leave kind) {
    movie.Out();
    if (cover != nullptr) {
        cover->Out();
    }
    switch (kind) {
    case Leave::Decide:
    case Leave::TimeUp:
        menu::SetInt(movie, "get_scene_back", 0);
        movie.PlaySE(kToneDecide);
        break;
    case Leave::Back:
        menu::SetInt(movie, "get_scene_back", 1);
        movie.PlaySE(kToneBack);
        break;
    }
}

void ChooseHeader(MenuLayoutCover* cover) {
    if (cover != nullptr && !cover->IsHeaderLock()) {
        cover->SetHeaderType(kHeaderType);
    }
}

void PlayMove(MenuLayoutStartSelFlashBase& movie) {
    movie.PlaySE(kToneMove);
    Mode::MenuDriveUtil::GetInstance().ClickHandle();
}

void CreateMovie(MenuLayoutStartSelFlashBase& movie, const char* name, bool draw) {
    movie.SetNames(name);
    movie.GetLoader().SetBank(kBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(draw);
}

bool FailureNotice::Update(MenuLayoutStartSelFlashBase* wait, MenuLayoutStartSelFlashBase* message, bool decide,
                           bool closingTone) {
    switch (m_phase) {
    case Phase::WaitOut:
        if (wait == nullptr || wait->IsOutEnd()) {
            if (message != nullptr) {
                message->In();
                message->SetDrawEnable(true);
            }
            m_niCounter = kMessageFrames;
            m_phase = Phase::Shown;
        }
        return false;
    case Phase::Shown:
        if (message == nullptr || message->IsInEnd()) {
            m_niCounter = std::max(m_niCounter - 1, -1);
            if (m_niCounter == -1 || decide) {
                if (message != nullptr) {
                    if (closingTone) {
                        message->PlaySE(kToneDecide);
                    }
                    message->Out();
                }
                m_phase = Phase::Closing;
            }
        }
        return false;
    case Phase::Closing:
        if (message != nullptr && !message->IsOutEnd()) {
            return false;
        }
        if (message != nullptr) {
            message->SetDrawEnable(false);
        }
        m_phase = Phase::WaitOut;
        return true;
    }
    return false;
}

}  // namespace target_screen
