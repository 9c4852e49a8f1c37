// Runs one page check in headless Chromium (Debian's chromium) and ends the
// process: exit status 0 when every expectation held, else 1 with each
// failed one as a line on standard error. Console errors and warnings, page
// errors, failed requests, answers of 400 and above and
// Content-Security-Policy violations count as failures, but for console
// and network problems while `watch.quiet` is set (a test that stops the
// hub on purpose sets it).
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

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
