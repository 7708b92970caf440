/*
 * Converts engine colors to RGB or SFML colors through the shared Rgb table, and converts between
 * pixels and character cells using the display manager's current pixel and cell counts, logging
 * each conversion.
 */
#include <orvane/graphics/utility.h>

#include <orvane/core/LogManager.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Rgb.h>

namespace ov {

namespace {

// Relies on the table colors running contiguously from BLACK to WHITE in the Color enum.
bool inColorTable(Color color) { return color >= BLACK && color <= WHITE; }

// Pixels per cell along one axis; 0 when there are no cells to divide into.
float cellSize(int pixels, int chars) {
  if (chars <= 0)
    return 0;
  return (float)pixels / (float)chars;
}

// A zero cell size, from a display with no cells, maps every pixel count to 0 instead of dividing
// by zero.
float toSpaces(float pixels, float cell_size) { return cell_size == 0 ? 0 : pixels / cell_size; }

}  // namespace

void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b) {
  // CUSTOM leaves r, g and b as the caller set them, with no log entry.
  if (color == CUSTOM)
    return;
  if (!inColorTable(color)) {
    LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.", (int)color);
    return;
  }
  Rgb rgb = toRgb(color);
  r = rgb.r;
  g = rgb.g;
  b = rgb.b;
}

sf::Color colorToSFML(Color color) {
  // Unlike colorToRGB, CUSTOM is logged and falls back to white, since an sf::Color must be
  // returned.
  if (color == CUSTOM) {
    LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
    return sf::Color::White;
  }
  if (!inColorTable(color)) {
    LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.", (int)color);
    return sf::Color::White;
  }
  Rgb rgb = toRgb(color);
  return sf::Color(rgb.r, rgb.g, rgb.b);
}

float charWidth() {
  DisplayManager &dm = DisplayManager::getInstance();
  // Example: 1024 pixels across 80 cells gives 12.8 pixels per cell.
  return cellSize(dm.getHorizontalPixels(), dm.getHorizontalChars());
}

float charHeight() {
  DisplayManager &dm = DisplayManager::getInstance();
  return cellSize(dm.getVerticalPixels(), dm.getVerticalChars());
}

Vector spacesToPixels(Vector spaces) {
  Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
  LogManager::getInstance().writeLog(30,
                                     "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                     spaces.getX(), spaces.getY(), pixels.getX(), pixels.getY());
  return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
  Vector spaces(toSpaces(pixels.getX(), charWidth()), toSpaces(pixels.getY(), charHeight()));
  LogManager::getInstance().writeLog(30,
                                     "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                     pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
  return spaces;
}

}  // namespace ov
