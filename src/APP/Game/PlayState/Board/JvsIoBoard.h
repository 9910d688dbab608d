// The cabinet's I/O board, for GameInfo::SetIoBoard.
#pragma once

#include "APP/Game/PlayState/IoBoard.h"

namespace Mode {

class JvsIoBoard final : public IoBoard {
public:
    bool TakeCoin() override;
    bool TakeServicePress() override;
    void SetCoinLock(bool locked) override;
    bool IsTestSwitchOn() const override;
    boost::system::error_code GetError() const override;
};

}  // namespace Mode
