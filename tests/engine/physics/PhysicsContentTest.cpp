/*
 * Writes a small content pack as JSON files, loads it into a test world and checks that physics
 * and tile components come out as the text describes them, or that bad values give errors naming
 * their place. The fixture's load() writes the project, asset and scene files, then loads and
 * starts the pack, leaving its errors in a member that allErrors() joins into one text. The good
 * scene is examined through Physics2D queries and Tilemap lookups, the bad one through that error
 * text.
 */
#include "engine/content/Pack.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tiles/Tilemap.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class PhysicsContent : public test::TestWorld {
protected:
    std::unique_ptr<content::Pack> load(const std::string& scene,
                                        const std::string& assets = R"({"assets": []})") {
        pack.write("project.json",
                   R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes"}],
            "assets": "assets"})");
        pack.write("assets/a.json", assets);
        pack.write("scenes/00.json", scene);
        // The list outlives a single load, so errors of an earlier one would otherwise turn up in
        // allErrors().
        errors.clear();
        auto p = content::Pack::load(world, pack.path(), errors);
        // A failed load gives null and nothing is started; otherwise a frame has run before the
        // test looks at the world.
        if (p) {
            p->start(world);
            frames(1);
        }
        return p;
    }
    std::string allErrors() const {
        std::string s;
        for (auto& e : errors)
            s += e.text() + "\n";
        return s;
    }
    test::PackFolder pack;
    std::vector<content::LoadError> errors;
};

TEST_F(PhysicsContent, BodiesCollidersTilesAndSettingsComeFromContent) {
    auto p = load(R"({"objects": [
        {"name": "Wall", "tag": "Mirroir", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "EdgeCollider2D", "points": [[-2, 0], [2, 0]]}]},
        {"name": "Crate", "layer": 8, "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "mass": 2},
            {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [1, 0], "isTrigger": true}]},
        {"name": "Grid", "components": [{"type": "Grid", "cellSize": [1, 1, 0]}], "children": [
            {"name": "Walls", "components": [{"type": "Tilemap", "cells": [[1, 2], [-1, 0]],
                                              "tiles": [{"cell": [4, 4], "tile": "rock"}]}]}]}]})",
                  R"({"assets": [{"id": "physics", "type": "Physics2DSettings", "gravity": [0, -2],
                      "layerNames": ["", "", "", "", "", "", "", "", "Crates"]}]})");
    ASSERT_TRUE(p) << allErrors();
    auto& physics = world.system<Physics2D>();
    EXPECT_EQ(physics.gravity(), (Vec2{0, -2}));
    EXPECT_EQ(physics.nameToLayer("Crates"), 8);
    // The ray goes up from the origin and meets the wall's edge at y = 3. It misses the crate,
    // whose box spans x from 0.75 to 1.25.
    RaycastHit2D hit = physics.raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->tag(), "Mirroir");
    // The offset puts the box's centre at (1, 0) although the object stands at the origin.
    // "Crates" has index 8 in layerNames, which is the crate's layer.
    Collider2D* crate = physics.overlapPoint({1, 0}, physics.getMask({"Crates"}));
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isTrigger());
    EXPECT_EQ(crate->attachedRigidbody()->bodyType(), RigidbodyType2D::Kinematic);
    auto* map = world.findObjectOfType<Tilemap>();
    EXPECT_TRUE(map->hasTile({1, 2}));
    EXPECT_TRUE(map->hasTile({-1, 0}));
    EXPECT_EQ(map->getTile({4, 4}), "rock");
    EXPECT_FALSE(map->hasTile({0, 0}));
}

TEST_F(PhysicsContent, BadValuesAreLoadErrorsNamingThePlace) {
    auto p = load(R"({"objects": [
        {"name": "Map", "components": [{"type": "Tilemap", "cells": [[1.5, 2]]}]},
        {"name": "Body", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}]})");
    EXPECT_FALSE(p);
    std::string all = allErrors();
    // Indices in the path count from 0. Both faults are expected from a single load, so loading
    // must go on past the first one.
    EXPECT_NE(all.find("/objects/0/components/0/cells/0: a cell needs whole numbers"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("/objects/1/components/0/bodyType"), std::string::npos) << all;
}

} // namespace
