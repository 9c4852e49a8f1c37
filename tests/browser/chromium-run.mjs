// Runs one page check in headless Chromium (Debian's chromium) and ends the
// process: exit status 0 when every expectation held, else 1 with each
// failed one as a line on standard error. Console errors and warnings, page
// errors, failed requests, answers of 400 and above and
// Content-Security-Policy violations count as failures, but for console
// and network problems while `watch.quiet` is set (a test that stops the
// hub on purpose sets it).
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

// The widths every page is checked at: a desktop's and a phone's.
export const DESKTOP = { width: 1280, height: 800 };
export const PHONE = { width: 390, height: 844 };

// The page as a phone shows it: nothing reaches past the screen's edge
// outside a box of its own that scrolls (and the tables named by
// `unscrolled` do not scroll at all), and every link of the bar is on the
// screen. A screenshot for a person to look at; the page stays at the
// phone's width.
export async function expectFitsPhone(page, expect, what, screenshot, unscrolled = []) {
  await page.setViewportSize(PHONE);
  const layout = await page.evaluate((boxes) => {
    const width = document.documentElement.clientWidth;
    const scrolls = (node) => ['auto', 'scroll', 'hidden'].includes(getComputedStyle(node).overflowX);
    const name = (node) => node.tagName.toLowerCase() + (node.id ? '#' + node.id : '') +
      (typeof node.className === 'string' && node.className ? '.' + node.className.trim().split(/\s+/).join('.') : '');
    const over = [];
    for (const node of document.body.querySelectorAll('*')) {
      const box = node.getBoundingClientRect();
      if (box.width === 0 || box.right <= width + 0.5) continue;
      let inner = false;
      for (let up = node.parentElement; up && up !== document.body; up = up.parentElement) {
        if (scrolls(up)) inner = true;
      }
      if (!inner) over.push(`${name(node)} to ${Math.round(box.right)} px`);
    }
    const scrolled = [];
    for (const selector of boxes) {
      for (const node of document.querySelectorAll(selector)) {
        if (node.scrollWidth > node.clientWidth + 1) scrolled.push(`${selector} scrolls ${node.scrollWidth} px`);
      }
    }
    return { width, page: document.documentElement.scrollWidth, over: over.slice(0, 6), scrolled };
  }, unscrolled);
  expect(layout.page <= layout.width, `${what} at ${PHONE.width} px is ${layout.page} px wide`);
  expect(layout.over.length === 0, `${what} at ${PHONE.width} px: past the edge: ${layout.over.join(', ')}`);
  expect(layout.scrolled.length === 0, `${what} at ${PHONE.width} px: ${layout.scrolled.join(', ')}`);
  for (const link of await page.locator('.bv-appbar__nav a').all()) {
    const box = await link.boundingBox();
    expect(box && box.x >= 0 && box.x + box.width <= PHONE.width + 0.5,
           `${what} at ${PHONE.width} px: the bar's link "${await link.innerText()}" is off the screen`);
  }
  await page.screenshot({ path: screenshot, fullPage: true });
}

export async function runInChromium(viewport, check) {
  const failures = [];
  const expect = (ok, what) => {
    if (!ok) failures.push(what);
  };
  const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  try {
    const page = await browser.newPage({ viewport });
    const watch = { quiet: false };
    const problems = [];
    page.on('console', (message) => {
      if (!watch.quiet && (message.type() === 'error' || message.type() === 'warning')) {
        problems.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => {
      if (!watch.quiet) problems.push(`request failed: ${request.url()}`);
    });
    page.on('response', (response) => {
      if (!watch.quiet && response.status() >= 400) problems.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    await page.addInitScript(() => {
      window.__violations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`));
    });

    await check(page, expect, watch);

    const violations = await page.evaluate(() => window.__violations);
    for (const violation of violations) problems.push(`CSP violation: ${violation}`);
    for (const problem of problems) failures.push(problem);
  } catch (error) {
    failures.push(`check ended early: ${error.message}`);
  } finally {
    await browser.close();
  }
  for (const failure of failures) console.error(failure);
  process.exit(failures.length === 0 ? 0 : 1);
}
