#version 440
// The tab bar's material: what lies behind the bar, blurred, inside the bar's capsule.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;   // points
    float radius;    // points
    vec2 sampleStep; // texture coordinates between two taps
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    // A 5 x 5 Gaussian over a source that is already rendered small and smooth.
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            float weight = exp(-float(x * x + y * y) / 4.5);
            sum += texture(source, qt_TexCoord0 + vec2(x, y) * sampleStep) * weight;
            total += weight;
        }
    }
    // The capsule: a rounded rectangle's signed distance, its edge antialiased over one point.
    vec2 halfSize = itemSize * 0.5;
    vec2 q = abs(qt_TexCoord0 * itemSize - halfSize) - (halfSize - vec2(radius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float inside = clamp(0.5 - distance, 0.0, 1.0);
    fragColor = (sum / total) * inside * qt_Opacity;
}
