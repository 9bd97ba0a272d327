/*
 * Models vector outlines: a geometry owns figures, a figure holds a start point and packed
 * segments, and a matrix can transform the whole geometry. The transform lives in a slot of the
 * base object, either as a local object or as a resource key, while the other state is held in
 * plain members. Cloning goes through CloneObject, which calls MakeEmpty for a blank object of the
 * right class and then CopyContent to fill it.
 */
#pragma once

#include <memory>
#include <vector>

#include "Platform/Xps/XpsObject.h"

namespace Platform::Xps {

class MatrixTransform : public Object
{
public:
    explicit MatrixTransform(const Matrix& matrix = {});
    ObjectType Type() const override { return ObjectType::MatrixTransform; }
    Matrix GetMatrix() const { return m_matrix; }
    void SetMatrix(const Matrix& matrix);  // XPS_E_INVALID_FLOAT for a non-finite entry
    std::shared_ptr<MatrixTransform> Clone() const
    {
        return std::static_pointer_cast<MatrixTransform>(CloneObject());
    }

protected:
    // The blank object a clone starts from. Only what CopyContent copies reaches the clone, so a
    // field added to a class must be added there too.
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<MatrixTransform>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    Matrix m_matrix;
};

// Number of values a segment of this type takes in the segment data:
// line 2 (x, y), arcs 5 (x, y, radius x, radius y, rotation), Bézier 6,
// quadratic Bézier 4.
std::size_t SegmentDataCount(SegmentType type);

// Segments are stored in parallel: entry i of the types and of the stroke flags describes segment
// i, while the floats lie end to end without separators. For a Line followed by a QuadraticBezier,
// the Line uses floats 0 and 1 and the curve floats 2 to 5, so a reader must add up
// SegmentDataCount to find a segment.
class GeometryFigure : public Object
{
public:
    explicit GeometryFigure(Point start = {});
    ObjectType Type() const override { return ObjectType::GeometryFigure; }

    Point GetStartPoint() const { return m_start; }
    void SetStartPoint(Point start);
    bool GetIsClosed() const { return m_closed; }
    void SetIsClosed(bool closed) { m_closed = closed; }
    bool GetIsFilled() const { return m_filled; }
    void SetIsFilled(bool filled) { m_filled = filled; }

    // Replaces the segments; data holds SegmentDataCount values per segment
    // (E_INVALIDARG otherwise, XPS_E_INVALID_FLOAT for non-finite values).
    void SetSegments(std::vector<SegmentType> types, std::vector<float> data, std::vector<bool> stroked);
    // The three getters return references into the figure, whose contents the next SetSegments
    // call replaces.
    const std::vector<SegmentType>& GetSegmentTypes() const { return m_types; }
    const std::vector<float>& GetSegmentData() const { return m_data; }
    const std::vector<bool>& GetSegmentStrokes() const { return m_stroked; }
    std::size_t GetSegmentCount() const { return m_types.size(); }

    std::shared_ptr<GeometryFigure> Clone() const
    {
        return std::static_pointer_cast<GeometryFigure>(CloneObject());
    }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<GeometryFigure>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    Point m_start;
    bool m_closed = false;
    bool m_filled = true;
    std::vector<SegmentType> m_types;
    std::vector<float> m_data;
    std::vector<bool> m_stroked;
};

class Geometry : public Object
{
public:
    Geometry();
    ObjectType Type() const override { return ObjectType::Geometry; }

    Collection<GeometryFigure>& GetFigures() { return m_figures; }
    const Collection<GeometryFigure>& GetFigures() const { return m_figures; }
    FillRule GetFillRule() const { return m_fillRule; }
    void SetFillRule(FillRule rule) { m_fillRule = rule; }

    std::shared_ptr<MatrixTransform> GetTransform() const;
    std::shared_ptr<MatrixTransform> GetTransformLocal() const;
    std::optional<std::string> GetTransformLookup() const { return GetSlotLookup(Slot::Transform); }
    // Drops a lookup key set earlier, just as setting a key drops the local transform. Null clears
    // the property.
    void SetTransformLocal(std::shared_ptr<MatrixTransform> transform) { SetSlotLocal(Slot::Transform, std::move(transform)); }
    // The key is searched for upwards from this geometry's owner, so the geometry must already be
    // in its place in the tree; otherwise this throws XPS_E_LOOKUP_NOT_FOUND.
    void SetTransformLookup(std::string_view key) { SetSlotLookup(Slot::Transform, key, true); }
    // Returns false only for a key that is not found. A key that names something other than a
    // matrix transform still throws.
    bool TrySetTransformLookup(std::string_view key) { return SetSlotLookup(Slot::Transform, key, false); }

    std::shared_ptr<Geometry> Clone() const { return std::static_pointer_cast<Geometry>(CloneObject()); }

protected:
    std::shared_ptr<Object> MakeEmpty() const override { return std::make_shared<Geometry>(); }
    void CopyContent(Object& target, CloneMap& map) const override;

private:
    Collection<GeometryFigure> m_figures;
    FillRule m_fillRule = FillRule::EvenOdd;
};

}  // namespace Platform::Xps
