// Times the $P authors' JavaScript reference (given by path; it is not part of this repository) on
// a template folder and drawing files, the way gesture-tool bench times ours: reading excluded, one
// classification per drawing per round, the median over all of them.
//   node bench/peer/pdollar-time.js PDOLLAR_JS TEMPLATE_DIR DRAWING... [--rounds N]
// prints "templates T drawings D rounds R median_us M mean_us A".
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const args = process.argv.slice(2);
let rounds = 3;
const roundsAt = args.indexOf('--rounds');
if (roundsAt >= 0) {
  rounds = Number(args[roundsAt + 1]);
  args.splice(roundsAt, 2);
}
if (args.length < 3 || !Number.isInteger(rounds) || rounds < 1) {
  console.error('usage: node pdollar-time.js PDOLLAR_JS TEMPLATE_DIR DRAWING... [--rounds N]');
  process.exit(2);
}
const [reference, templateDir, ...drawings] = args;
vm.runInThisContext(fs.readFileSync(reference, 'utf8'), { filename: reference });

// The points of a recorded drawing, one stroke.
function readPoints(file) {
  const text = fs.readFileSync(file, 'utf8');
  const points = [];
  for (const m of text.matchAll(/<Point\s+X="([^"]*)"\s+Y="([^"]*)"/g)) {
    const x = Number(m[1]);
    const y = Number(m[2]);
    if (!Number.isFinite(x) || !Number.isFinite(y)) throw new Error(`${file}: a point with X="${m[1]}" Y="${m[2]}"`);
    points.push(new Point(x, y, 1));
  }
  if (points.length === 0) throw new Error(`${file}: no Point elements`);
  return points;
}

const recognizer = new PDollarRecognizer();
recognizer.PointClouds = [];
for (const f of fs.readdirSync(templateDir).filter(f => f.endsWith('.xml')).sort()) {
  recognizer.PointClouds.push(new PointCloud(f.replace(/\d*\.xml$/, ''), readPoints(path.join(templateDir, f))));
}
if (recognizer.PointClouds.length === 0) {
  console.error(`pdollar-time.js: ${templateDir}: no .xml templates`);
  process.exit(2);
}
const candidates = drawings.map(readPoints);

const times = [];
let sink = 0;
for (let r = 0; r < rounds; ++r) {
  for (const points of candidates) {
    const t0 = process.hrtime.bigint();
    sink += recognizer.Recognize(points).Score;
    times.push(Number(process.hrtime.bigint() - t0) / 1e3);
  }
}
times.sort((a, b) => a - b);
const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
const mean = times.reduce((a, b) => a + b, 0) / times.length;
if (Number.isNaN(sink)) console.error('pdollar-time.js: a score was not a number');
console.log(`templates ${recognizer.PointClouds.length} drawings ${candidates.length} rounds ${rounds} ` +
            `median_us ${median.toFixed(1)} mean_us ${mean.toFixed(1)}`);
