// Triangle lists with soft one-pixel edges, built in screen pixels and handed to SDL_RenderGeometry.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::detail {

/// Vertices plus two index lists: the solid inside of shapes and the fading fringe around them.
/// Solid triangles may be drawn without blending when the colour is opaque; the fringe never is.
struct Mesh {
  /// One end of a fringe band: an inside vertex at full alpha and an outside one at zero, half of
  /// `dir` either side of `edge` (dir is the outward normal, longer at sharp corners). `normal`
  /// is the unit outward normal of the band's own edge, against which distance is measured.
  struct FringePoint {
    int inside;  // the outside vertex is inside + 1
    glm::vec2 edge;
    glm::vec2 normal;
    Uint8 alpha;
  };

  std::vector<SDL_Vertex> vertices;
  std::vector<int> solid;
  std::vector<int> fringe;
  std::vector<FringePoint> fringePoints;
  /// When the whole solid part is one convex outline (AddConvex into an empty mesh): its first
  /// vertex and count, so a renderer may fill it row by row instead of by triangles.
  int convexBegin = -1;
  int convexCount = 0;

  int Add(glm::vec2 p, SDL_Color c) {
    vertices.push_back(SDL_Vertex{{p.x, p.y}, c, {0, 0}});
    return static_cast<int>(vertices.size()) - 1;
  }
  /// Neighbouring shapes must compute shared positions with the same expression: the software
  /// renderer's rounding then lands them on the same pixel and no seam opens.
  int AddFringePoint(glm::vec2 inside, glm::vec2 outside, glm::vec2 edge, glm::vec2 normal, SDL_Color c) {
    int i = Add(inside, c);
    Add(outside, SDL_Color{c.r, c.g, c.b, 0});
    fringePoints.push_back({i, edge, normal, c.a});
    return i;
  }
  int AddFringePoint(glm::vec2 edge, glm::vec2 dir, glm::vec2 normal, SDL_Color c) {
    return AddFringePoint(edge - dir * 0.5f, edge + dir * 0.5f, edge, normal, c);
  }
  /// A point on a smooth edge with unit outward normal n.
  int AddFringePoint(glm::vec2 edge, glm::vec2 n, SDL_Color c) { return AddFringePoint(edge, n, n, c); }
  /// The band between two consecutive fringe points.
  void AddFringeQuad(int a, int b) { fringe.insert(fringe.end(), {a, a + 1, b + 1, a, b + 1, b}); }
  void Clear() {
    vertices.clear();
    solid.clear();
    fringe.clear();
    fringePoints.clear();
    convexBegin = -1;
    convexCount = 0;
  }
};

/// For renderers that snap vertices to whole pixels (SDL's software renderer): rounds every
/// vertex, then gives each fringe pair the alphas the ideal ramp has at the rounded places, so
/// edge pixels keep close to their true coverage.
void SnapToPixels(Mesh& m);

/// Segments for a circle of that pixel radius so that chords stay within a fraction of a pixel.
int CircleSegments(float radiusPx);
/// Appends points of an arc from angle a0 to a1 (radians, y down so positive turns clockwise).
void AppendArc(std::vector<glm::vec2>& out, glm::vec2 center, float radius, float a0, float a1, int segments);

/// A filled outline with its triangulation (index triples into outline).
void AddPolygon(Mesh& m, std::span<const glm::vec2> outline, std::span<const int> triangles, SDL_Color c);
/// Whether the outline is convex (either winding; collinear points allowed).
bool IsConvex(std::span<const glm::vec2> outline);
/// A filled convex outline (strip triangulation).
void AddConvex(Mesh& m, std::span<const glm::vec2> outline, SDL_Color c);
/// A filled disc.
void AddDisc(Mesh& m, glm::vec2 center, float radius, SDL_Color c);
/// A ring between two radii.
void AddRing(Mesh& m, glm::vec2 center, float innerRadius, float outerRadius, SDL_Color c);
/// A thick line with round joins and caps, halfWidth >= 0.5; points must have no repeated
/// neighbours. Gentle bends are mitred into one seamless strip, sharper ones get a round join.
void AddPolyline(Mesh& m, std::span<const glm::vec2> points, float halfWidth, SDL_Color c, bool closed);

/// Points with neighbours closer than a hundredth of a pixel merged (and a repeated closing point
/// dropped when closed).
std::vector<glm::vec2> CleanPoints(std::span<const glm::vec2> points, bool closed);

}  // namespace engine::detail
