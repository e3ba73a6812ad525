import { render, screen } from '@testing-library/react';
import { Suspense } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { FailureBoundary } from './FailureBoundary';
import { pageOf } from './pageOf';
import { quietBoundaryErrors } from './quietBoundaryErrors';

function Greeting({ name }: { name: string }) {
  return <p>你好 {name}</p>;
}

function show(Page: (props: { name: string }) => JSX.Element) {
  return render(
    <FailureBoundary failureText="页面加载失败">
      <Suspense fallback={<p>等待页面代码</p>}>
        <Page name="小明" />
      </Suspense>
    </FailureBoundary>,
  );
}

describe('a page whose code comes later', () => {
  quietBoundaryErrors();

  it('is drawn in the very pass that shows it once its code is in', async () => {
    const Page = pageOf(() => Promise.resolve(Greeting));
    await Page.fetchCode();
    show(Page);
    expect(screen.getByText('你好 小明')).toBeInTheDocument();
    expect(screen.queryByText('等待页面代码')).toBeNull();
  });

  it('waits under Suspense while its code is on its way, and fetches it once', async () => {
    let arrive = (_page: typeof Greeting) => {};
    const load = vi.fn(() => new Promise<typeof Greeting>((resolve) => (arrive = resolve)));
    const Page = pageOf(load);
    void Page.fetchCode();
    show(Page);
    expect(screen.getByText('等待页面代码')).toBeInTheDocument();
    arrive(Greeting);
    expect(await screen.findByText('你好 小明')).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('shows the failure panel when its code cannot be loaded, without loading again and again', async () => {
    const load = vi.fn(() => Promise.reject(new Error('Failed to fetch dynamically imported module')));
    const Page = pageOf(load);
    show(Page);
    expect(await screen.findByText('页面加载失败')).toBeInTheDocument();
    expect(screen.getByText('Failed to fetch dynamically imported module')).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });
});
