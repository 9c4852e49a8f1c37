// What every page test shares: Debian's Chromium, headless, and a page that
// records each console error or warning, page error, failed request, answer
// of 400 or more and Content-Security-Policy violation.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export async function launchChromium() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({ executablePath, headless: true });
}

// A new page of the context, watched; `problems()` gives what went wrong so far.
export async function watchedPage(context, { ignoreRequest = () => false } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    if (!ignoreRequest(request)) problems.push(`request failed: ${request.url()}`);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()} for ${response.url()}`);
  });
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  const all = async () => {
    const violations = await page.evaluate(() => window.__violations);
    return [...problems, ...violations.map((violation) => `CSP violation: ${violation}`)];
  };
  return { page, problems: all };
}
