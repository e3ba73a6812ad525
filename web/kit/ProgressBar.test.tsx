import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ProgressBar } from './ProgressBar';

describe('ProgressBar', () => {
  it.each([
    [37.5, '37.5', 'scaleX(0.375)'],
    [-5, '0', 'scaleX(0)'],
    [140, '100', 'scaleX(1)'],
  ])('draws %s as %s per cent, its fill scaled %s', (progress, shown, transform) => {
    render(<ProgressBar className="task-bar" progress={progress} fill="red" />);
    const bar = screen.getByRole('progressbar');
    expect(bar).toHaveAttribute('aria-valuenow', shown);
    expect(bar).toHaveClass('progress', 'task-bar');
    expect(bar.firstElementChild).toHaveStyle({ transform, background: 'red' });
  });

  it('draws a progress not known as an empty track that names no value, not as 0', () => {
    render(<ProgressBar progress={undefined} />);
    const bar = screen.getByRole('progressbar');
    expect(bar).not.toHaveAttribute('aria-valuenow');
    expect(bar).toHaveAttribute('aria-valuetext', '—');
    expect(bar).toBeEmptyDOMElement();
  });
});
