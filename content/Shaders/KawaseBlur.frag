#version 300 es
// One Kawase blur step: the mean of four bilinear taps on the diagonals, _offset texels from the pixel's
// centre. The chain's offsets end in .5, so each tap lands between four texels and averages them: one step
// mixes a 4 x 4 neighbourhood and the growing offsets of the chain widen it step by step.
precision highp float;
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec2 _MainTex_TexelSize;
uniform float _offset;
out vec4 fragColor;
void main() {
    vec2 d = _offset * _MainTex_TexelSize;
    fragColor = 0.25 * (texture(_MainTex, vUv + vec2(-d.x, d.y)) + texture(_MainTex, vUv + vec2(d.x, d.y)) +
                        texture(_MainTex, vUv + vec2(d.x, -d.y)) + texture(_MainTex, vUv + vec2(-d.x, -d.y)));
}
