#include "core/calibration_tables.h"

namespace ohmvist {

std::array<float, kPlatinumNodes> PlatinumTemperatures{};
std::array<float, kCopperNodes> CopperTemperatures{};
std::array<PreparedDivisor, kPlatinumNodes> PlatinumSteps{};
std::array<PreparedDivisor, kCopperNodes> CopperSteps{};
std::array<std::uint8_t, 801> PlatinumNodeAbove{};
std::array<std::uint8_t, 231> CopperNodeAbove{};

// -200 ... 600 degC, step 10.
const std::array<float, kPlatinumNodes> Pt100Resistances{
    18.53f,  22.78f,  27.05f,  31.28f,  35.48f,  39.65f,  43.8f,   47.93f,  52.04f,  56.13f,
    60.2f,   64.25f,  68.28f,  72.29f,  76.28f,  80.25f,  84.21f,  88.17f,  92.13f,  96.04f,
    100.0f,  103.9f,  107.79f, 111.67f, 115.54f, 119.4f,  123.24f, 127.07f, 130.89f, 134.7f,
    138.5f,  142.28f, 146.06f, 149.82f, 153.57f, 157.32f, 161.04f, 164.76f, 168.47f, 172.16f,
    175.84f, 179.51f, 183.17f, 186.82f, 190.46f, 194.08f, 197.7f,  201.3f,  204.88f, 208.46f,
    212.03f, 215.58f, 219.13f, 222.66f, 226.18f, 229.69f, 233.19f, 236.67f, 240.15f, 243.61f,
    247.06f, 250.5f,  253.93f, 257.34f, 260.75f, 264.14f, 267.52f, 270.89f, 274.25f, 277.6f,
    280.93f, 284.26f, 287.57f, 290.87f, 294.16f, 297.43f, 300.7f,  303.95f, 307.2f,  310.43f,
    313.65f};

// -200 ... 600 degC, step 10. The value at -30 degC (44.14) is kept as published.
const std::array<float, kPlatinumNodes> P50Resistances{
    8.654f,   10.828f,  12.993f,  15.139f,  17.276f,  19.399f,  21.504f,  23.597f,  25.679f,  27.75f,
    29.81f,   31.862f,  33.906f,  35.941f,  37.97f,   39.991f,  42.006f,  44.14f,   46.016f,  48.011f,
    50.0f,    51.982f,  53.959f,  55.93f,   57.895f,  59.854f,  61.806f,  63.753f,  65.694f,  67.628f,
    69.556f,  71.479f,  73.396f,  75.306f,  77.211f,  79.11f,   81.003f,  82.89f,   84.772f,  86.647f,
    88.516f,  90.38f,   92.237f,  94.089f,  95.936f,  97.776f,  99.61f,   101.439f, 103.261f, 105.079f,
    106.889f, 108.695f, 110.494f, 112.288f, 114.075f, 115.858f, 117.633f, 119.403f, 121.168f, 122.926f,
    124.679f, 126.426f, 128.166f, 129.901f, 131.63f,  133.353f, 135.071f, 136.782f, 138.487f, 140.186f,
    141.88f,  143.567f, 145.248f, 146.923f, 148.592f, 150.255f, 151.913f, 153.564f, 155.209f, 156.847f,
    158.48f};

// -50 ... 180 degC, step 5.
const std::array<float, kCopperNodes> M50Resistances{
    39.24f,  40.325f, 41.405f, 42.485f, 43.56f,  44.635f, 45.71f,  46.785f, 47.86f,  48.93f,
    50.0f,   51.07f,  52.14f,  53.211f, 54.281f, 55.351f, 56.422f, 57.492f, 58.562f, 59.632f,
    60.702f, 61.772f, 62.842f, 63.912f, 64.981f, 66.051f, 67.121f, 68.191f, 69.261f, 70.33f,
    71.4f,   72.47f,  73.539f, 74.609f, 75.678f, 76.748f, 77.817f, 78.887f, 79.956f, 81.026f,
    82.096f, 83.165f, 84.235f, 85.305f, 86.374f, 87.444f, 88.513f};

// -50 ... 180 degC, step 5. The value at 125 degC (81.32) is kept as published.
const std::array<float, kCopperNodes> M53Resistances{
    41.71f, 42.84f, 43.97f, 45.1f,  46.23f, 47.36f, 48.48f, 49.61f, 50.74f, 51.87f,
    53.0f,  54.13f, 55.26f, 56.39f, 57.52f, 58.65f, 59.77f, 60.9f,  62.03f, 63.16f,
    64.29f, 65.42f, 66.55f, 67.68f, 68.81f, 69.93f, 71.06f, 72.19f, 73.32f, 74.45f,
    75.58f, 76.71f, 77.84f, 78.97f, 80.09f, 81.32f, 82.35f, 83.48f, 84.61f, 85.74f,
    86.87f, 88.0f,  89.13f, 90.25f, 91.38f, 92.51f, 93.64f};

namespace {

template <std::size_t N, std::size_t M>
void FillGrid(std::array<float, N>& grid, std::array<PreparedDivisor, N>& steps, std::array<std::uint8_t, M>& nodeAbove,
              int first, float step) {
  grid[0] = static_cast<float>(first);
  for (std::size_t k = 1; k < N; ++k) {
    grid[k] = grid[k - 1] + step;
    steps[k] = PreparedDivisor(FloatDifference(grid[k], grid[k - 1]));
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < M; ++i) {
    const auto celsius = static_cast<float>(first + static_cast<int>(i));
    while (k < N && !(celsius < grid[k])) ++k;
    nodeAbove[i] = static_cast<std::uint8_t>(k);
  }
}

}  // namespace

void BuildTemperatureGrids() {
  FillGrid(PlatinumTemperatures, PlatinumSteps, PlatinumNodeAbove, kPlatinumFirstCelsius, 10.0f);
  FillGrid(CopperTemperatures, CopperSteps, CopperNodeAbove, kCopperFirstCelsius, 5.0f);
}

const std::array<Calibration, 6> Calibrations{{
    {"Pt100", PlatinumTemperatures, PlatinumSteps, PlatinumNodeAbove, kPlatinumFirstCelsius, Pt100Resistances, 1},
    {"50\u041F", PlatinumTemperatures, PlatinumSteps, PlatinumNodeAbove, kPlatinumFirstCelsius, P50Resistances, 1},
    {"100\u041F", PlatinumTemperatures, PlatinumSteps, PlatinumNodeAbove, kPlatinumFirstCelsius, P50Resistances, 2},
    {"50M", CopperTemperatures, CopperSteps, CopperNodeAbove, kCopperFirstCelsius, M50Resistances, 1},
    {"100M", CopperTemperatures, CopperSteps, CopperNodeAbove, kCopperFirstCelsius, M50Resistances, 2},
    {"53M", CopperTemperatures, CopperSteps, CopperNodeAbove, kCopperFirstCelsius, M53Resistances, 1},
}};

const Calibration* FindCalibration(std::string_view name) {
  for (const Calibration& c : Calibrations) {
    if (c.name == name) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace ohmvist
