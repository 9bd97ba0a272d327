/*
 * Keeps the numbers in geometry objects finite and their segment arrays consistent, and copies the
 * objects when they are cloned. The checked setters test every value before storing one, so a
 * failed call leaves the object as it was. Each CopyContent runs the base copy first, which
 * carries attributes and slots such as a geometry's transform, then copies its own fields; figures
 * are cloned as children through the same map.
 */
#include "Platform/Xps/XpsGeometry.h"

#include <cmath>

namespace Platform::Xps {

namespace {

void CheckFinite(float value)
{
    if (!std::isfinite(value)) {
        Fail(Codes::XPS_E_INVALID_FLOAT, "number is not finite");
    }
}

}  // namespace

MatrixTransform::MatrixTransform(const Matrix& matrix)
{
    SetMatrix(matrix);
}

void MatrixTransform::SetMatrix(const Matrix& matrix)
{
    for (float value : {matrix.m11, matrix.m12, matrix.m21, matrix.m22, matrix.m31, matrix.m32}) {
        CheckFinite(value);
    }
    m_matrix = matrix;
}

void MatrixTransform::CopyContent(Object& target, CloneMap& map) const
{
    Object::CopyContent(target, map);
    static_cast<MatrixTransform&>(target).m_matrix = m_matrix;
}

std::size_t SegmentDataCount(SegmentType type)
{
    switch (type) {
    case SegmentType::Line: return 2;
    case SegmentType::Bezier: return 6;
    case SegmentType::QuadraticBezier: return 4;
    // Covers the arc types. A new segment type would also be counted as 5 values until it gets its
    // own case.
    default: return 5;
    }
}

GeometryFigure::GeometryFigure(Point start)
{
    SetStartPoint(start);
}

void GeometryFigure::SetStartPoint(Point start)
{
    CheckFinite(start.x);
    CheckFinite(start.y);
    m_start = start;
}

void GeometryFigure::SetSegments(std::vector<SegmentType> types, std::vector<float> data, std::vector<bool> stroked)
{
    std::size_t needed = 0;
    for (SegmentType type : types) {
        needed += SegmentDataCount(type);
    }
    // A Line and a Bezier together need 2 + 6 = 8 floats and two stroke flags. The three arrays
    // have meaning only together, so every check comes before the moves below.
    if (needed != data.size() || stroked.size() != types.size()) {
        Fail(Codes::E_INVALIDARG_, "segment data does not match the segment types");
    }
    for (float value : data) {
        CheckFinite(value);
    }
    m_types = std::move(types);
    m_data = std::move(data);
    m_stroked = std::move(stroked);
}

void GeometryFigure::CopyContent(Object& target, CloneMap& map) const
{
    Object::CopyContent(target, map);
    auto& copy = static_cast<GeometryFigure&>(target);
    copy.m_start = m_start;
    copy.m_closed = m_closed;
    copy.m_filled = m_filled;
    copy.m_types = m_types;
    copy.m_data = m_data;
    copy.m_stroked = m_stroked;
}

Geometry::Geometry()
    : m_figures(*this)
{
}

// A local transform is returned as it is, otherwise the lookup key is resolved; null means neither
// is set. The cast holds because the slot accepts nothing but a MatrixTransform.
std::shared_ptr<MatrixTransform> Geometry::GetTransform() const
{
    return std::static_pointer_cast<MatrixTransform>(GetSlotResolved(Slot::Transform));
}

std::shared_ptr<MatrixTransform> Geometry::GetTransformLocal() const
{
    return std::static_pointer_cast<MatrixTransform>(GetSlotLocal(Slot::Transform));
}

void Geometry::CopyContent(Object& target, CloneMap& map) const
{
    Object::CopyContent(target, map);
    auto& copy = static_cast<Geometry&>(target);
    copy.m_fillRule = m_fillRule;
    for (const auto& figure : m_figures) {
        copy.m_figures.Append(std::static_pointer_cast<GeometryFigure>(CloneChild(figure, map)));
    }
}

}  // namespace Platform::Xps
