import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Profiler, useState, type ProfilerOnRenderCallback } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { WHOLE_LIST_ROWS, WindowedList } from './WindowedList';

interface Item {
  id: string;
}

const itemKey = (item: Item) => item.id;

/** A page with a filter field beside the list; every row reports each time it is drawn. */
function PageWithFilter({ items, onRowDrawn }: { items: Item[]; onRowDrawn: ProfilerOnRenderCallback }) {
  const [query, setQuery] = useState('');
  const [renderItem] = useState(() => (item: Item) => (
    <Profiler id={item.id} onRender={onRowDrawn}>
      <div data-testid="row">{item.id}</div>
    </Profiler>
  ));
  return (
    <>
      <input aria-label="筛选" value={query} onChange={(event) => setQuery(event.target.value)} />
      <WindowedList items={items} itemKey={itemKey} renderItem={renderItem} rowHeight={20} />
    </>
  );
}

describe('a page drawing again around a list', () => {
  it.each([
    ['drawn whole', WHOLE_LIST_ROWS],
    ['windowed', WHOLE_LIST_ROWS + 20],
  ])('leaves the rows of a list %s alone while the user types beside it', async (_, length) => {
    const items = Array.from({ length }, (_, index) => ({ id: `r${index}` }));
    const onRowDrawn = vi.fn<ProfilerOnRenderCallback>();
    render(<PageWithFilter items={items} onRowDrawn={onRowDrawn} />);
    expect(screen.getAllByTestId('row').length).toBeGreaterThan(0);
    const drawnBefore = onRowDrawn.mock.calls.length;

    await userEvent.type(screen.getByLabelText('筛选'), 'abc');

    expect(screen.getByLabelText('筛选')).toHaveValue('abc');
    expect(onRowDrawn).toHaveBeenCalledTimes(drawnBefore);
  });
});
