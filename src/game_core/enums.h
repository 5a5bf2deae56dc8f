/*
 * Gives the game's shared enumerations fixed numbers and pairs their values with text names. Each
 * enum has an EnumNames specialisation whose list() returns those pairs. A new value has to be
 * added in both places, since nothing here ties a list to its enum.
 */
#pragma once
// The enumerations every part of the game shares. Their numbers are part of
// saved progress and content, so they never change.

#include <cstdint>

#include "platform/scene/fields.h"

namespace furrow {

// These count from 0 while the stored mode number counts from 1, so convert with modeNumber()
// rather than a plain cast.
enum class ModeType : std::int32_t { Mode_1 = 0, Mode_2 = 1, Mode_3 = 2, Mode_4 = 3 };
enum class ControlType : std::int32_t { TP_Control = 0, Tractor_Control = 1 };
enum class VehicleControl : std::int32_t { Keyboard = 0, Buttons = 1 };
// None is 8, not 0, so a zero-initialised ToolType means Hull. Set None explicitly where no tool
// is meant.
enum class ToolType : std::int32_t {
    Hull = 0,
    Seeder = 1,
    SprayMachine = 2,
    cutter = 3,
    Trolly = 4,
    waterTank = 5,
    cart = 6,
    DamagedVehicle = 7,
    None = 8,
};
// The empty value comes last here too: none is 7, and zero means WheatCrop.
enum class ItemToLoad : std::int32_t {
    WheatCrop = 0,
    SunflowerCrop = 1,
    MaizeCrop = 2,
    Seeds = 3,
    HensCage = 4,
    Trees = 5,
    PileOfLogs = 6,
    none = 7,
};

// The stored mode number ("CurrentMode", 1..4) of a mode, and back.
inline int modeNumber(ModeType m) {
    // Mode_1 is 0 and gives 1; Mode_4 is 3 and gives 4.
    return static_cast<int>(m) + 1;
}

template <>
struct EnumNames<ModeType> {
    static const std::vector<std::pair<ModeType, const char*>>& list() {
        // The list is built on the first call and shared by later ones, so the returned reference
        // stays valid between calls. The other specialisations do the same.
        static const std::vector<std::pair<ModeType, const char*>> n{{ModeType::Mode_1, "Mode_1"},
                                                                     {ModeType::Mode_2, "Mode_2"},
                                                                     {ModeType::Mode_3, "Mode_3"},
                                                                     {ModeType::Mode_4, "Mode_4"}};
        return n;
    }
};

template <>
struct EnumNames<ControlType> {
    static const std::vector<std::pair<ControlType, const char*>>& list() {
        static const std::vector<std::pair<ControlType, const char*>> n{
            {ControlType::TP_Control, "TP_Control"}, {ControlType::Tractor_Control, "Tractor_Control"}};
        return n;
    }
};

template <>
struct EnumNames<VehicleControl> {
    static const std::vector<std::pair<VehicleControl, const char*>>& list() {
        static const std::vector<std::pair<VehicleControl, const char*>> n{
            {VehicleControl::Keyboard, "Keyboard"}, {VehicleControl::Buttons, "Buttons"}};
        return n;
    }
};

template <>
struct EnumNames<ToolType> {
    static const std::vector<std::pair<ToolType, const char*>>& list() {
        // The strings repeat the enumerators letter for letter, mixed case included, as in cutter
        // and waterTank.
        static const std::vector<std::pair<ToolType, const char*>> n{
            {ToolType::Hull, "Hull"},
            {ToolType::Seeder, "Seeder"},
            {ToolType::SprayMachine, "SprayMachine"},
            {ToolType::cutter, "cutter"},
            {ToolType::Trolly, "Trolly"},
            {ToolType::waterTank, "waterTank"},
            {ToolType::cart, "cart"},
            {ToolType::DamagedVehicle, "DamagedVehicle"},
            {ToolType::None, "None"}};
        return n;
    }
};

template <>
struct EnumNames<ItemToLoad> {
    static const std::vector<std::pair<ItemToLoad, const char*>>& list() {
        // The empty value is spelled none here but None in ToolType, so the two texts are not
        // interchangeable.
        static const std::vector<std::pair<ItemToLoad, const char*>> n{
            {ItemToLoad::WheatCrop, "WheatCrop"},   {ItemToLoad::SunflowerCrop, "SunflowerCrop"},
            {ItemToLoad::MaizeCrop, "MaizeCrop"},   {ItemToLoad::Seeds, "Seeds"},
            {ItemToLoad::HensCage, "HensCage"},     {ItemToLoad::Trees, "Trees"},
            {ItemToLoad::PileOfLogs, "PileOfLogs"}, {ItemToLoad::none, "none"}};
        return n;
    }
};

}  // namespace furrow
