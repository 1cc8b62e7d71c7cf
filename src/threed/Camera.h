#pragma once

#include "Extrusion.h"

#include <array>

// Where the camera stands for a 3D render: fitted so that the turned and tilted object fills
// the bitmap.
namespace threed {

// Column-major, as OpenGL keeps matrices.
using Matrix4 = std::array<double, 16>;

Matrix4 identityMatrix();
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// Rotation by `degrees` about the axis (x, y, z), as glRotate makes it.
Matrix4 rotationMatrix(double degrees, double x, double y, double z);
Matrix4 translationMatrix(double x, double y, double z);
// The inverse by cofactors; the identity when the matrix is singular.
Matrix4 inverse(const Matrix4& m);
Vec3 transformPoint(const Matrix4& m, const Vec3& p);

struct Camera {
    bool parallel = true;
    // Orthographic or frustum bounds of the projection.
    double left = 0, right = 0, bottom = 0, top = 0, nearPlane = 0, farPlane = 0;
    Matrix4 modelView = identityMatrix();
    Vec3 view; // object-space direction toward the viewer
    Vec3 eye;  // object-space camera position (perspective)
};

// The camera for a w x h bitmap and depth D (pixels), turned and tilted in degrees; view angle
// 0 is a parallel projection.
Camera fitCamera(int width, int height, double depth, double viewAngle, double turn, double tilt);

} // namespace threed
