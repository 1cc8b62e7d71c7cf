/*
 * Provides 4-by-4 column-major matrix helpers and fits a camera to a turned and tilted box.
 * fitCamera rotates the box's eight corners and takes their bounding box. It then picks either an
 * orthographic box or a perspective distance that contains every corner. The model-view is the
 * rotation followed by a translation that centres the box in x and y and pushes it back by that
 * distance. The view direction and the eye position are read back from the model-view and its
 * inverse.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace threed {

Matrix4 identityMatrix()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    // Element (row, col) sits at col*4+row, so r = a·b as column-vector products: b acts on a
    // point first, then a.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[std::size_t(k * 4 + row)] * b[std::size_t(col * 4 + k)];
            r[std::size_t(col * 4 + row)] = sum;
        }
    return r;
}

Matrix4 rotationMatrix(double degrees, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction, so no rotation is made.
    if (length == 0)
        return identityMatrix();
    x /= length;
    y /= length;
    z /= length;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // The axis-angle formula, laid out column by column. With axis (0,0,1) and 90 degrees the
    // first column is (0,1,0), turning x toward y.
    return {t * x * x + c,
            t * x * y + s * z,
            t * x * z - s * y,
            0,
            t * x * y - s * z,
            t * y * y + c,
            t * y * z + s * x,
            0,
            t * x * z + s * y,
            t * y * z - s * x,
            t * z * z + c,
            0,
            0,
            0,
            0,
            1};
}

Matrix4 translationMatrix(double x, double y, double z)
{
    Matrix4 m = identityMatrix();
    // The offsets fill the fourth column, elements 12 to 14 in column-major order.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix4 inverse(const Matrix4& m)
{
    Matrix4 inv;
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant expands along the first row using the first column of cofactors; only an
    // exactly zero determinant takes the identity fallback.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0)
        return identityMatrix();
    for (double& v : inv)
        v /= det;
    return inv;
}

Vec3 transformPoint(const Matrix4& m, const Vec3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Camera fitCamera(int width, int height, double depth, double viewAngle, double turn, double tilt)
{
    const double w = width, h = height;
    // Tilt about x acts first, then turn about y, since the right factor acts first.
    const Matrix4 rotation = multiply(rotationMatrix(turn, 0, 1, 0), rotationMatrix(tilt, 1, 0, 0));
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[std::size_t(i)] = transformPoint(
            rotation, {(i & 1) ? w : 0.0, (i & 2) ? -h : 0.0, (i & 4) ? -depth : 0.0});
    Vec3 low = corners[0], high = corners[0];
    for (const Vec3& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Vec3 centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const Vec3 extent{high.x - low.x, high.y - low.y, high.z - low.z};

    Camera camera;
    double distance = 0;
    if (viewAngle == 0) {
        // The orthographic box keeps the bitmap's aspect and grows just enough to hold the extent.
        // For example, w 200, h 100 and an extent of 300 by 100 give s 1.5 and a 300 by 150 box.
        const double s = std::max(extent.x / w, extent.y / h);
        camera.parallel = true;
        camera.left = -s * w / 2;
        camera.right = s * w / 2;
        camera.bottom = -s * h / 2;
        camera.top = s * h / 2;
        camera.nearPlane = -200000;
        camera.farPlane = 200000;
    } else {
        // t is the tangent of half the view angle; dividing by 360 rather than 180 halves the
        // angle while converting it to radians.
        const double t = std::tan(viewAngle * std::numbers::pi / 360.0);
        const double aspect = w / h;
        const double focal = (h / 2) / t;
        for (const Vec3& p : corners) {
            // A corner lies d - p.z in front of the eye. It fits when its offset from the centre
            // is at most that depth times t·aspect across and t up. Solving each inequality gives
            // the least d for that corner.
            distance = std::max(distance, std::abs(p.x - centre.x) / (t * aspect) + p.z);
            distance = std::max(distance, std::abs(p.y - centre.y) / t + p.z);
        }
        camera.parallel = false;
        // With near at focal/4 = h/(8t), top/near = t and right/near = t·aspect, so the frustum's
        // full vertical angle equals viewAngle.
        camera.left = -w / 8;
        camera.right = w / 8;
        camera.bottom = -h / 8;
        camera.top = h / 8;
        camera.nearPlane = focal / 4;
        camera.farPlane = 1000 * focal;
    }
    camera.modelView =
        multiply(translationMatrix(-centre.x, -centre.y, -1.0025 * distance), rotation);
    const Matrix4& m = camera.modelView;
    // The third row of the rotation part is its transpose's third column, which maps eye-space +z
    // back to object space.
    camera.view = {m[2], m[6], m[10]};
    const Matrix4 inv = inverse(m);
    // The eye sits at the eye-space origin, so its object-space position is the inverse's
    // translation column.
    camera.eye = {inv[12], inv[13], inv[14]};
    return camera;
}

} // namespace threed
