#pragma once
// One tile of the field's border: a tinted sprite view that picks one of the alternative sprites
// of its kind at random.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"
#include "platform/draw/SpriteView.h"

class BoarderTile : public platform::Component {
public:
    std::string_view TypeName() const override { return "BoarderTile"; }
    void Awake() override;
    void Start() override;

    void SetBoarderSprite_Up();
    void SetBoarderSprite_Vertical();
    void SetBoarderSprite_Horisontal();
    void SetBoarderSprite_DownLeft();
    void SetBoarderSprite_DownRight();

    platform::Color boarderColor;
    platform::SpriteView* sr_boarderTile = nullptr;
    std::vector<platform::SpriteId> spr_upTiles;
    std::vector<platform::SpriteId> spr_verticalTiles;
    std::vector<platform::SpriteId> spr_horisontalTiles;
    std::vector<platform::SpriteId> spr_downLeftTiles;
    std::vector<platform::SpriteId> spr_downRightTiles;

private:
    void SetRandomSprite(const std::vector<platform::SpriteId>& sprites);
};
