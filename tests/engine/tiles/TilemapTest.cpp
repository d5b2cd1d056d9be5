/*
 * Checks the mapping between world points and tile cells, and the store of tiles by cell. The
 * fixture puts a Grid on one object and a Tilemap on its child, so the map's answers depend on the
 * cell size and the transform above it. Tests change these directly and convert again at once,
 * with no frame between. The last test leaves the Grid out to check the fallback.
 */
#include "tests/support/TestWorld.h"

#include "engine/tiles/Grid.h"
#include "engine/tiles/Tilemap.h"

using namespace engine;

namespace {

// The members are initialised in the order they are declared, and each uses one above it: the
// grid's object must exist before the layer that takes its transform as parent. Keep that order
// when adding members.
class Tiles : public test::TestWorld {
protected:
    SceneObject* gridObject = world.createObject("board");
    Grid* grid = gridObject->addComponent<Grid>();
    SceneObject* layerObject = world.createObject("walls", &gridObject->transform());
    Tilemap* map = layerObject->addComponent<Tilemap>();
};

TEST_F(Tiles, WorldPointsFallInTheCellWhoseCornerIsAtOrBelowThem) {
    struct Case {
        Vec3 point;
        Vec3Int cell;
    } cases[] = {
        {{0, 0, 0}, {0, 0}},          {{0.99f, 0.5f, 0}, {0, 0}},  {{1, 1, 0}, {1, 1}},
        {{-0.01f, 0.2f, 0}, {-1, 0}}, {{2.5f, -3.5f, 7}, {2, -4}}, {{0.3f, 0.7f, 0}, {0, 0}},
    };
    // Points are rounded down and not towards zero: x = -0.01 falls in cell -1 and y = -3.5 in
    // cell -4. A point on an edge belongs to the cell that starts there, and the z of 7 has no
    // effect.
    for (auto& c : cases) {
        EXPECT_EQ(map->worldToCell(c.point), c.cell) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(grid->worldToCell(c.point), c.cell);
    }
    // Exact equality works here because a cell corner plus a half, 2 + 0.5 and -4 + 0.5, has an
    // exact float value.
    EXPECT_EQ(map->getCellCenterWorld({2, -4}), (Vec3{2.5f, -3.5f, 0}));
}

TEST_F(Tiles, PlacedByTheGridsTransformAndCellSize) {
    grid->cellSize = {0.5f, 2, 0};
    gridObject->transform().setPosition({10, 0, 0});
    // The grid's position comes off before dividing by the cell size: 0.6 / 0.5 = 1.2 gives 1, and
    // 4.1 / 2 = 2.05 gives 2.
    EXPECT_EQ(map->worldToCell({10.6f, 4.1f, 0}), (Vec3Int{1, 2}));
    // The centre is half a cell past the corner on each axis: x = 10 + 1.5 * 0.5 = 10.75 and y =
    // 2.5 * 2 = 5.
    EXPECT_EQ(map->getCellCenterWorld({1, 2}), (Vec3{10.75f, 5, 0}));
    EXPECT_EQ(map->cellToWorld({1, 2}), (Vec3{10.5f, 4, 0}));
    gridObject->transform().setEulerAngles({0, 0, 90}); // x now runs up the world
    Vec3 c = map->getCellCenterWorld({0, 0});
    // The centre of cell (0, 0) is (0.25, 1) in the grid's space; turned by 90 degrees it is (-1,
    // 0.25), and with the grid's x of 10 it lands at (9, 0.25).
    EXPECT_NEAR(c.x, 9, 1e-5f);
    EXPECT_NEAR(c.y, 0.25f, 1e-5f);
    EXPECT_EQ(map->worldToCell(c), (Vec3Int{0, 0}));
}

TEST_F(Tiles, TilesArePresentOnlyWhereSet) {
    map->setTile({1, 2}, "wall");
    map->setTiles({{{-1, 0}, "tile"}});
    EXPECT_TRUE(map->hasTile({1, 2}));
    EXPECT_EQ(map->getTile({1, 2}), "wall");
    EXPECT_TRUE(map->hasTile({-1, 0}));
    // The coordinates of a set cell swapped, which would be found if x and y were mixed up in the
    // lookup.
    EXPECT_FALSE(map->hasTile({2, 1}));
    EXPECT_EQ(map->getTile({2, 1}), "");
    map->setTile({1, 2}, "");
    EXPECT_FALSE(map->hasTile({1, 2}));
    // Two cells were filled and one was taken away again, which leaves (-1, 0).
    EXPECT_EQ(map->tileCount(), 1u);
}

TEST_F(Tiles, ATilemapWithoutAGridUsesUnitCellsAndSaysSoOnce) {
    SceneObject* lone = world.createObject("lone");
    auto* m = lone->addComponent<Tilemap>();
    EXPECT_EQ(m->worldToCell({1.5f, 2.5f, 0}), (Vec3Int{1, 2}));
    EXPECT_EQ(m->getCellCenterWorld({1, 2}), (Vec3{1.5f, 2.5f, 0}));
    // Both conversions above needed a grid, yet only the first one reports that it is absent.
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.containsError("Tilemap 'lone': no Grid"));
}

} // namespace
