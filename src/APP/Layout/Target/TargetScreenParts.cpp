#include "APP/Layout/Target/TargetScreenParts.h"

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

}  // namespace target_screen
