// The town around the buildings: people, trees, lamps, benches, the electricity pole, the
// hamster house and the sign on the parcel for sale. In metres. A lamp's bulb takes the colour
// of its renderer's slot 0, so that it lights with the material put there.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/ModelKit.h"

namespace spinville::runtime {

namespace {

constexpr Rgb kSkin{0xF1C27D}, kHair{0x5D4037};
constexpr Rgb kTrousers{0x3F51B5}, kShoe{0x37474F}, kWood{0xA1887F}, kLeaf{0x7CB342};
constexpr Rgb kDarkLeaf{0x558B2F}, kMetal{0x78909C}, kFur{0xF4A460}, kBelly{0xFFF3E0};
constexpr Rgb kGold{0xFFC107}, kSignWood{0x8D6E63}, kSignFace{0xFFE082};

// A little person about 1.1 m tall, facing -z; arms and legs swing as it walks. The shirt
// takes the object's colour.
void person(ModelKit& k) {
    k.contactShadow({0, 0, 0}, 0.3f, 1);
    for (float side : {-1.0f, 1.0f}) {
        k.moving({{side * 0.09f, 0.45f, 0}, {1, 0, 0}, 1, 0.55f, side > 0 ? 0.5f : 0.0f});
        k.paint(kTrousers).block({side * 0.09f, 0, 0}, {0.14f, 0.48f, 0.18f});
        k.still();
    }
    k.slot(0).block({0, 0.45f, 0}, {0.36f, 0.4f, 0.22f});
    for (float side : {-1.0f, 1.0f}) {
        k.moving({{side * 0.22f, 0.8f, 0}, {1, 0, 0}, 1, 0.6f, side > 0 ? 0.0f : 0.5f});
        k.slot(0).block({side * 0.23f, 0.46f, 0}, {0.1f, 0.36f, 0.12f});
        k.still();
    }
    k.paint(kSkin).sphere({0, 0.99f, 0}, glm::vec3(0.15f), 3, 5);
    k.paint(kHair).dome({0, 1.02f, 0.02f}, 0.16f, 1, 5);
}

void tree(ModelKit& k) {
    k.contactShadow({0, 0, 0}, 0.9f);
    k.paint(kWood).cylinder({0, 0, 0}, 0.14f, 1.0f, 5, 0.1f);
    k.paint(kLeaf).sphere({0, 1.5f, 0}, {0.75f, 0.7f, 0.75f}, 3, 7);
    k.paint(kDarkLeaf).sphere({0.32f, 1.15f, 0.2f}, glm::vec3(0.45f), 3, 5);
}

// A street lamp: its lantern takes slot 0's colour and a little lit sign on its arm slot 1's
// (lights when their materials are lights), its post slot 2's.
void lamp(ModelKit& k) {
    k.paint({0x546E7A}).cylinder({0, 0, 0}, 0.12f, 0.15f, 6);
    k.slot(2).cylinder({0, 0.15f, 0}, 0.05f, 2.0f, 6);
    k.paint({0x546E7A}).box({0, 2.15f, 0}, {0.34f, 0.06f, 0.34f});
    k.slot(0).glow(220).box({0, 2.33f, 0}, {0.24f, 0.3f, 0.24f});
    k.glow(0);
    k.paint({0x546E7A}).pyramid({0, 2.48f, 0}, {0.36f, 0.16f, 0.36f});
    k.paint({0x546E7A}).box({0.2f, 1.6f, 0}, {0.4f, 0.04f, 0.04f});
    k.slot(1).glow(200).box({0.32f, 1.35f, 0}, {0.28f, 0.4f, 0.06f});
    k.glow(0);
}

void bench(ModelKit& k) {
    k.paint(kMetal).block({-0.5f, 0, 0}, {0.06f, 0.3f, 0.3f});
    k.paint(kMetal).block({0.5f, 0, 0}, {0.06f, 0.3f, 0.3f});
    k.paint(kWood).block({0, 0.3f, 0}, {1.2f, 0.06f, 0.36f});
    k.paint(kWood).box({0, 0.55f, 0.17f}, {1.2f, 0.3f, 0.05f});
}

// A wooden electricity pole with a cross-arm and glass insulators.
void pole(ModelKit& k) {
    k.contactShadow({0, 0, 0}, 0.5f);
    k.paint({0x8D6E63}).cylinder({0, 0, 0}, 0.18f, 4.8f, 8, 0.14f);
    k.paint({0x6D4C41}).box({0, 4.3f, 0}, {1.6f, 0.14f, 0.14f});
    k.paint({0x81D4FA}).glow(60);
    for (float x : {-0.7f, 0.0f, 0.7f}) k.cylinder({x, 4.37f, 0}, 0.06f, 0.18f, 6);
    k.glow(0);
    k.paint({0xFFC107}).box({0, 3.2f, -0.16f}, {0.35f, 0.35f, 0.04f});
}

// The hamster house: a round blue house with a low domed roof, a round door and a window
// with a hamster peeking out; the big wheel on its roof is an object of its own.
void hamsterHouse(ModelKit& k) {
    constexpr Rgb kWall{0x90CAF9}, kRoof{0x3F6FD8}, kTrim{0xECEFF1}, kDoor{0x8D6E63};
    k.paint(kWall).cylinder({0, 0, 0}, 2.2f, 2.4f, 12);
    k.paint(kTrim).cylinder({0, 0, 0}, 2.28f, 0.3f, 12);
    k.paint(kTrim).cylinder({0, 2.4f, 0}, 2.45f, 0.2f, 12, 2.4f);
    k.push(glm::scale(glm::translate(glm::mat4(1), {0, 2.6f, 0}), {1, 0.45f, 1}));
    k.paint(kRoof).dome({0, 0, 0}, 2.4f, 3, 12);
    k.pop();
    // The round door and the window with a hamster looking out.
    k.push(glm::rotate(glm::translate(glm::mat4(1), {-0.9f, 0.75f, -2.0f}), glm::half_pi<float>(),
                       glm::vec3(1, 0, 0)));
    k.paint(kDoor).cylinder({0, -0.1f, 0}, 0.6f, 0.24f, 12);
    k.pop();
    k.paint(kDoor).block({-0.9f, 0, -2.06f}, {1.2f, 0.75f, 0.24f});
    k.paint({0xFFC107}).box({-0.6f, 0.6f, -2.2f}, glm::vec3(0.1f));
    k.push(glm::rotate(glm::translate(glm::mat4(1), {0.9f, 1.5f, -1.95f}), glm::half_pi<float>(),
                       glm::vec3(1, 0, 0)));
    k.paint(kTrim).cylinder({0, -0.12f, 0}, 0.62f, 0.24f, 12);
    k.paint({0xFFE082}).glow(160).cylinder({0, -0.14f, 0}, 0.5f, 0.2f, 12);
    k.glow(0);
    k.pop();
    k.paint(kFur).sphere({0.9f, 1.45f, -2.05f}, {0.36f, 0.32f, 0.3f}, 4, 8);
    k.paint(kBelly).sphere({0.9f, 1.36f, -2.26f}, {0.2f, 0.14f, 0.1f}, 3, 6);
    for (float side : {-1.0f, 1.0f}) {
        k.paint(kFur).sphere({0.9f + side * 0.22f, 1.75f, -2.05f}, {0.1f, 0.1f, 0.05f}, 3, 6);
        k.paint({0x111111})
            .glow(30)
            .sphere({0.9f + side * 0.12f, 1.52f, -2.3f}, glm::vec3(0.05f), 2, 5);
        k.glow(0);
    }
    k.paint({0xF48FB1}).sphere({0.9f, 1.43f, -2.36f}, glm::vec3(0.04f), 2, 5);
    // The wheel's stand on the roof.
    k.paint(kTrim).block({0, 3.2f, 0}, {0.3f, 1.0f, 0.3f});
}

// The sign on the parcel for sale: a board on two posts, gold trimmed; its object (tilted
// back toward the camera) is a 2.4 x 1.6 board whose middle is the origin. The price is
// written on it by the window's sign labels.
void buySign(ModelKit& k) {
    k.paint(kSignWood).box({0, 0, 0.04f}, {2.4f, 1.6f, 0.14f});
    k.paint(kGold).box({0, 0, -0.04f}, {2.3f, 1.5f, 0.04f});
    k.paint(kSignFace).box({0, 0, -0.07f}, {2.1f, 1.3f, 0.04f});
    k.paint(kSignWood);
    k.box({-0.9f, -1.0f, 0.1f}, {0.14f, 0.8f, 0.14f});
    k.box({0.9f, -1.0f, 0.1f}, {0.14f, 0.8f, 0.14f});
}

}  // namespace

Mesh makeTownModel(std::string_view name) {
    ModelKit k;
    if (name == "person") {
        person(k);
    } else if (name == "tree") {
        tree(k);
    } else if (name == "lamp") {
        lamp(k);
    } else if (name == "bench") {
        bench(k);
    } else if (name == "pole") {
        pole(k);
    } else if (name == "hamsterHouse") {
        hamsterHouse(k);
    } else if (name == "buySign") {
        buySign(k);
    } else {
        return {};
    }
    bool standsOnBase = name == "person" || name == "lamp" || name == "hamsterHouse";
    return k.finish(false, standsOnBase, false);
}

}  // namespace spinville::runtime
