#include "platform/graph/graph_layout.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <queue>
#include <unordered_map>
#include <utility>

#include "platform/graph/graph_dot.h"
#include "platform/graph/graph_placement.h"

namespace velmora::graph {
namespace {

// Turns the edges that run against an order of the nodes that few edges run against, which
// leaves no cycle (dot would turn edges itself, but leaks memory doing so). The order is Eades,
// Lin and Smyth's greedy one: sinks go last, sources first, and otherwise the node with the
// most edges out over edges in goes first; unlike a depth-first search it keeps ranks shallow.
void break_cycles(std::size_t count, Edges& edges) {
    std::vector<std::vector<std::size_t>> out(count), in(count);
    for (const auto& [a, b] : edges) {
        out[a].push_back(b);
        in[b].push_back(a);
    }
    std::vector<long> out_degree(count), in_degree(count);
    std::vector<std::size_t> sinks, sources;
    // Candidates by edges out over edges in, then earliest; entries go stale as nodes are taken.
    std::priority_queue<std::pair<long, long>> balance;
    for (std::size_t n = 0; n < count; ++n) {
        out_degree[n] = static_cast<long>(out[n].size());
        in_degree[n] = static_cast<long>(in[n].size());
        if (out_degree[n] == 0) sinks.push_back(n);
        if (in_degree[n] == 0) sources.push_back(n);
        balance.emplace(out_degree[n] - in_degree[n], -static_cast<long>(n));
    }
    std::vector<bool> taken(count);
    std::vector<std::size_t> front, back;  // the order's start, and its end backwards
    auto take = [&](std::size_t n, std::vector<std::size_t>& side) {
        taken[n] = true;
        side.push_back(n);
        for (std::size_t m : out[n]) {
            if (taken[m]) continue;
            if (--in_degree[m] == 0) sources.push_back(m);
            balance.emplace(out_degree[m] - in_degree[m], -static_cast<long>(m));
        }
        for (std::size_t m : in[n]) {
            if (taken[m]) continue;
            if (--out_degree[m] == 0) sinks.push_back(m);
            balance.emplace(out_degree[m] - in_degree[m], -static_cast<long>(m));
        }
    };
    auto untaken = [&](std::vector<std::size_t>& stack) {
        while (!stack.empty() && taken[stack.back()]) stack.pop_back();
        return !stack.empty();
    };
    auto current = [&](const std::pair<long, long>& entry) {
        const auto n = static_cast<std::size_t>(-entry.second);
        return !taken[n] && entry.first == out_degree[n] - in_degree[n];
    };
    for (std::size_t left = count; left > 0; --left) {
        if (untaken(sinks)) {
            take(sinks.back(), back);
        } else if (untaken(sources)) {
            take(sources.back(), front);
        } else {
            // Every node not taken has an entry of its current balance.
            while (!current(balance.top())) balance.pop();
            take(static_cast<std::size_t>(-balance.top().second), front);
        }
    }
    std::vector<std::size_t> place(count);
    std::size_t next = 0;
    for (std::size_t n : front) place[n] = next++;
    for (auto n = back.rbegin(); n != back.rend(); ++n) place[*n] = next++;
    for (auto& [a, b] : edges)
        if (place[a] > place[b]) std::swap(a, b);
}

// The nodes of each connected component in the order given; larger components first, else in
// the order of their first nodes.
std::vector<std::vector<std::size_t>> components(std::size_t count, const Edges& edges) {
    std::vector<std::size_t> parent(count);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    auto root = [&](std::size_t n) {
        while (parent[n] != n) n = parent[n] = parent[parent[n]];
        return n;
    };
    for (const auto& [a, b] : edges) parent[root(a)] = root(b);
    std::vector<std::vector<std::size_t>> groups;
    std::unordered_map<std::size_t, std::size_t> group_of_root;
    for (std::size_t n = 0; n < count; ++n) {
        const auto [at, added] = group_of_root.emplace(root(n), groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(n);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

// The boxes laid out component by component (a node alone needs none), each on the grid from
// its component's top-left, and the components packed.
std::vector<QRectF> lay_out(const std::vector<QSizeF>& sizes, Edges edges, qreal gap, int grid) {
    break_cycles(sizes.size(), edges);
    const std::vector<std::vector<std::size_t>> groups = components(sizes.size(), edges);
    std::vector<std::size_t> group_of(sizes.size()), local(sizes.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            group_of[groups[g][i]] = g;
            local[groups[g][i]] = i;
        }
    std::vector<Edges> group_edges(groups.size());
    for (const auto& [a, b] : edges) group_edges[group_of[a]].emplace_back(local[a], local[b]);

    std::vector<QRectF> boxes(sizes.size());
    std::vector<QSizeF> extents;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<QSizeF> group_sizes;
        for (std::size_t n : groups[g]) group_sizes.push_back(sizes[n]);
        const std::vector<QPointF> corners =
            groups[g].size() > 1 ? layered_layout(group_sizes, group_edges[g], gap) : std::vector<QPointF>{QPointF()};
        QPointF origin(std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::max());
        for (const QPointF& c : corners) origin = QPointF(std::min(origin.x(), c.x()), std::min(origin.y(), c.y()));
        QRectF extent;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            boxes[groups[g][i]] = QRectF(snap_to_grid(corners[i] - origin, grid), group_sizes[i]);
            extent |= boxes[groups[g][i]];
        }
        extents.push_back(extent.size());
    }
    const std::vector<QPointF> places = pack_blocks(extents, gap, grid);
    for (std::size_t n = 0; n < boxes.size(); ++n) boxes[n].translate(places[group_of[n]]);
    return boxes;
}

}  // namespace

std::vector<QPointF> arrange_nodes(const GraphScene& graph, const std::vector<GraphNode*>& nodes, int grid_size) {
    if (nodes.empty()) return {};
    // Nodes are laid out at least two grid steps apart: snapping moves each by half a step at
    // most, so snapped nodes stay apart.
    const qreal gap = std::max<qreal>(2.0 * grid_size, 24);
    std::unordered_map<const GraphNode*, std::size_t> index;
    std::vector<QSizeF> sizes;
    for (const GraphNode* node : nodes) {
        index.emplace(node, sizes.size());
        sizes.push_back(node->drawn_bounds().size());
    }
    // A link's to-node is the referenced one: it goes a rank above the node that refers to it.
    Edges edges;
    for (const GraphLink* link : graph.links()) {
        const auto from = index.find(link->from()), to = index.find(link->to());
        if (from != index.end() && to != index.end()) edges.emplace_back(to->second, from->second);
    }
    std::vector<QRectF> boxes = lay_out(sizes, std::move(edges), gap, grid_size);

    // The whole graph starts a margin from the origin; a group starts where it was unless that
    // takes it onto the nodes that stay.
    std::vector<QRectF> others;
    for (const GraphNode* node : graph.nodes())
        if (!index.contains(node)) others.push_back(node->drawn_bounds());
    const qreal margin = snap_up_to_grid(16, grid_size);
    QPointF wanted(margin, margin);
    if (!others.empty()) {
        QPointF old(std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::max());
        for (const GraphNode* node : nodes) old = QPointF(std::min(old.x(), node->x()), std::min(old.y(), node->y()));
        old = snap_to_grid(old, grid_size);
        wanted = QPointF(std::max(margin, old.x()), std::max(margin, old.y()));
    }
    const QPointF shift = place_group(boxes, wanted, others, gap, grid_size);
    for (QRectF& box : boxes) box.translate(shift);
    // Whatever rounding did inside Graphviz, no two nodes end up overlapping.
    separate_boxes(boxes, others, gap, grid_size);

    std::vector<QPointF> result;
    result.reserve(boxes.size());
    for (const QRectF& box : boxes) result.push_back(box.topLeft());
    return result;
}

}  // namespace velmora::graph
